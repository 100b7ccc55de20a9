#include "search/searchplanner.h"

#include "core/reasonwording.h"
#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "search/keptslots.h"
#include "search/latencyimprovement.h"
#include "search/modellatency.h"
#include "search/overloadfinder.h"
#include "search/repairsearch.h"
#include "search/searchfailures.h"
#include "search/searchmodel.h"
#include "search/searchpropagation.h"
#include "search/searchreasons.h"

#include <algorithm>
#include <chrono>

namespace vivivu {

namespace {

// Placements before the search gives up, when the planner sets no limit.
uint64_t defaultStepLimit(size_t instances)
{
    return 200 * uint64_t(instances) + 100000;
}

// The improvement's placements for each second of its time: an eighth of
// what it makes in a second on networks with windows of a few dozen slots
// (some 400,000 on a current machine), so that the budget, not the clock,
// ends it even on a slow or busy machine, and the plan is the same on every
// run.
constexpr double ImprovementPlacementsPerSecond = 50000;

int refuse(PlanningOutcome &outcome, std::string reason, std::vector<std::string> details = {})
{
    trace("search planning failed:", reason);
    outcome.reason = std::move(reason);
    outcome.explanation = std::move(details);
    return Unschedulable;
}

// The caller ended the search: no verdict on the network, so no record.
int refuseCancelled(PlanningOutcome &outcome)
{
    outcome.failure = FailureRecord();
    outcome.cancelled = true;
    return refuse(outcome, "planning cancelled");
}

// The deadline passed before the repair search began: the time limit, or the
// caller's cancel.
int refuseOutOfTime(PlanningOutcome &outcome, const SearchDeadline &deadline, const char *during)
{
    if (deadline.cancelled())
        return refuseCancelled(outcome);
    outcome.failure = FailureRecord();
    outcome.failure.kind = FailureKind::Limit;
    return refuse(
        outcome,
        outOfTimeReason(deadline.seconds(), during),
        {"the search placed no instance: the time ran out while it " + std::string(during)});
}

// Narrows every instance along its own gaps; the instances left without a
// placement even with every port to themselves prove that there is no plan.
int proveEachAlone(const std::vector<TTStreamInstance> &instances,
                   SearchModel &model,
                   Propagation &propagation,
                   const SearchDeadline &deadline,
                   PlanningOutcome &outcome)
{
    std::vector<uint32_t> impossible;
    std::vector<std::string> reasons;
    uint32_t firstEmptyHop = 0;
    for (uint32_t i = 0; i < model.instanceCount(); ++i) {
        if (deadline.passed())
            return refuseOutOfTime(outcome, deadline, "narrowed each instance along its paths");
        uint32_t emptyHop = model.hopBegin[i];
        bool possible = true;
        for (uint32_t hop = model.hopBegin[i]; possible && hop < model.hopBegin[i + 1]; ++hop)
            possible = model.range[hop].lo <= model.range[hop].hi;
        if (possible && propagation.narrowInstance(i, emptyHop, &deadline))
            continue;
        if (impossible.empty())
            firstEmptyHop = emptyHop;
        impossible.push_back(i);
        reasons.push_back(aloneReason(instances[i], model, emptyHop));
    }
    if (impossible.empty())
        return Success;
    std::vector<std::string> details;
    for (size_t k = 0; k < impossible.size(); ++k)
        details.push_back(instanceName(instances[impossible[k]]) + ": " + reasons[k]);
    outcome.failure = impossibleAloneFailure(instances, model, impossible, firstEmptyHop);
    return refuse(outcome, impossibleAloneReason(instances, impossible, reasons), details);
}

// More hops at a port than the cycle has room for: each needs a slot of its own
// in every cycle.
int proveCycleRoom(const std::vector<TTStreamInstance> &instances,
                   const SearchModel &model,
                   PlanningOutcome &outcome)
{
    // One look at every port: linear.
    for (uint32_t p = 0; p < model.ports.size(); ++p) {
        const uint64_t hops = model.portBegin[p + 1] - model.portBegin[p];
        if (hops > model.cycle.capacity()) {
            outcome.failure = cycleOverloadFailure(instances, model, p, {});
            return refuse(
                outcome, cycleRoomReason(model, p), cycleOverloadDetails(instances, model, p, {}));
        }
    }
    return Success;
}

// When the slot length divides the cycle, a hop takes one of the cycle's
// positions (its slot modulo the slots of a cycle), and the hops of a port need
// distinct positions. A range narrower than the cycle covers an arc of
// positions; an arc of m positions with more than m hops' arcs inside it proves
// that there is no plan. Unrolled twice, every arc shorter than the cycle is an
// interval, and each hop's arc lies inside it at most once.
int proveCyclePositions(const std::vector<TTStreamInstance> &instances,
                        const SearchModel &model,
                        const SearchDeadline &deadline,
                        PlanningOutcome &outcome)
{
    const int64_t C = int64_t(model.cycle.slotsPerCycle());
    if (C < 2)
        return Success;
    std::vector<SlotInterval> arcs;
    for (uint32_t p = 0; p < model.ports.size(); ++p) {
        if (model.portBegin[p + 1] - model.portBegin[p] < 2)
            continue;
        if (deadline.passed())
            return refuseOutOfTime(outcome, deadline, "compared the ports with the cycle");
        arcs.clear();
        for (uint32_t k = model.portBegin[p]; k < model.portBegin[p + 1]; ++k) {
            const SlotRange r = model.range[model.portHops[k]];
            const int64_t width = int64_t(r.hi) - r.lo + 1;
            if (width >= C)
                continue;
            const int64_t a = r.lo % C;
            arcs.push_back({a, a + width - 1});
            arcs.push_back({a + C, a + C + width - 1});
        }
        const IntervalOverload overload = findMostOverloaded(arcs, C - 1, &deadline);
        if (deadline.passed())
            return refuseOutOfTime(outcome, deadline, "compared the ports with the cycle");
        if (overload.count > 0) {
            outcome.failure = cycleOverloadFailure(instances, model, p, overload);
            return refuse(outcome,
                          cyclePositionsReason(model, p, overload),
                          cycleOverloadDetails(instances, model, p, overload));
        }
    }
    return Success;
}

// How many slots the placement of one instance weighs at most, and at least
// per hop: the repair search costs memory and time by the slots it weighs.
constexpr uint64_t PlacementSlots = uint64_t(1) << 16;
constexpr int64_t FewestCandidates = 64;

// The slots the repair search tries for each hop: the first of its range, as
// many as the placement budget of its instance allows per hop, and never fewer
// than twice the hops at its port (room to pass every slot they may hold). A
// range of millions of slots is thus weighed in part; ranges of ordinary
// windows stay whole. Cutting only upper bounds keeps every lower bound, and
// the lower bounds of consistent ranges are a placement, so no range empties.
bool limitCandidates(SearchModel &model, const SearchDeadline &deadline)
{
    Propagation along(model);
    for (uint32_t i = 0; i < model.instanceCount(); ++i) {
        if (deadline.passed())
            return false;
        const uint32_t first = model.hopBegin[i], end = model.hopBegin[i + 1];
        const int64_t perHop
            = std::max<int64_t>(FewestCandidates, int64_t(PlacementSlots / (end - first)));
        bool cut = false;
        for (uint32_t hop = first; hop < end; ++hop) {
            const uint32_t port = model.hopPort[hop];
            const int64_t atPort = model.portBegin[port + 1] - model.portBegin[port];
            const int64_t allowed = std::max(perHop, 2 * atPort + 2);
            SlotRange &r = model.range[hop];
            if (int64_t(r.hi) - r.lo + 1 > allowed) {
                r.hi = int32_t(r.lo + allowed - 1);
                cut = true;
            }
        }
        uint32_t emptyHop = 0;
        if (cut)
            along.narrowInstance(i, emptyHop, &deadline);
    }
    return !deadline.passed();
}

SearchLatency latencyFigures(const ModelLatency &latency,
                             const std::vector<uint64_t> &bounds,
                             const std::vector<int32_t> &slots)
{
    SearchLatency figures;
    figures.measured = true;
    figures.paths = latency.pathCount();
    const LatencyTotals plan = latency.ofPlan(slots);
    figures.worstSlots = plan.worst;
    figures.totalSlots = plan.total;
    for (const uint64_t b : bounds) {
        figures.worstBound = std::max(figures.worstBound, b);
        figures.totalBound += b;
    }
    return figures;
}

KeepFigures keepFigures(const PlanFile &earlier, const KeptSlots &kept)
{
    KeepFigures figures;
    figures.requested = true;
    figures.cycleChanged = kept.cycleChanged;
    figures.earlierCycle = earlier.schedCycle;
    figures.earlierSlotLen = earlier.slotLen;
    for (size_t i = 0; i < kept.kept.size(); ++i) {
        if (kept.kept[i])
            ++figures.kept;
        else if (kept.earlier[i])
            ++figures.moved;
        else
            ++figures.fresh;
    }
    return figures;
}

} // namespace

int planBySearch(PlanningInput input, const SearchBudget &budget, PlanningOutcome &outcome)
{
    trace("search planning start----------");
    const auto started = std::chrono::steady_clock::now();
    const SearchDeadline deadline(budget.seconds, budget.cancel);
    const std::vector<TTStreamInstance> &instances = input.instances;
    SearchModel model = buildSearchModel(instances,
                                         input.maxSlot,
                                         input.bufferBound,
                                         SlotCycle(input.schedCycle, input.slotLen),
                                         &deadline);
    if (model.instanceCount() < instances.size())
        return refuseOutOfTime(outcome, deadline, "built its model of the slots");
    outcome.portCount = model.ports.size();
    trace("search model:",
          model.instanceCount(),
          "instances",
          model.hopCount(),
          "hops",
          model.ports.size(),
          "ports B",
          model.bufferBound,
          "maxSlot",
          model.maxSlot);

    Propagation propagation(model);
    if (const int r = proveEachAlone(instances, model, propagation, deadline, outcome))
        return r;
    const PropagationFailure failure = propagation.run(&deadline);
    trace("search propagation:", propagation.portRuns(), "port narrowings");
    if (failure.kind == PropagationFailure::OutOfTime)
        return refuseOutOfTime(outcome, deadline, "narrowed the windows by the ports");
    if (failure.kind == PropagationFailure::PortOverload) {
        outcome.failure = overloadFailure(instances, model, failure.port, failure.overload);
        return refuse(outcome,
                      overloadReason(model, failure.port, failure.overload),
                      overloadDetails(instances, model, failure.port, failure.overload));
    }
    if (failure.kind == PropagationFailure::EmptyHop) {
        outcome.failure = squeezedFailure(instances, model, failure.hop);
        return refuse(outcome,
                      squeezedReason(instances[model.hopInstance[failure.hop]], model, failure.hop),
                      squeezedDetails(instances, model, failure.hop));
    }
    if (const int r = proveCycleRoom(instances, model, outcome))
        return r;
    if (const int r = proveCyclePositions(instances, model, deadline, outcome))
        return r;

    SearchLimits limits;
    limits.steps = budget.steps ? budget.steps : defaultStepLimit(instances.size());
    limits.seconds = budget.seconds;
    limits.deadline = &deadline;
    limits.progress = budget.progress;
    SearchModel candidates = model;
    if (!limitCandidates(candidates, deadline))
        return refuseOutOfTime(outcome, deadline, "chose the slots to try");
    RepairSearch search(candidates);
    std::vector<int32_t> slots;
    KeptSlots kept;
    if (budget.keep) {
        kept = keptSlotsOf(*budget.keep, instances, model, input.schedCycle, input.slotLen);
        slots = kept.slots;
    } else {
        kept.kept.assign(instances.size(), 0);
    }
    const SearchOutcome found = search.run(limits, slots, budget.keep ? &kept.kept : nullptr);
    outcome.iterations = found.steps;
    trace("search:", found.steps, "placements", found.ejections, "ejections");
    if (!found.planned && found.outOfTime && deadline.cancelled())
        return refuseCancelled(outcome);
    outcome.failure = found.planned ? FailureRecord() : limitFailure(model, found);
    if (!found.planned)
        return refuse(outcome,
                      limitReason(instances, model, found, limits),
                      limitDetails(instances, model, found));

    const ModelLatency latency(model, instances);
    const std::vector<uint64_t> bounds = latency.pathBounds(model);
    if (budget.improveLatency && budget.improveSeconds > 0) {
        const SearchDeadline until = deadline.sooner(budget.improveSeconds);
        ImprovementLimits improving;
        improving.steps = uint64_t(budget.improveSeconds * ImprovementPlacementsPerSecond);
        improving.deadline = &until;
        const ImprovementOutcome improved
            = LatencyImprovement(candidates, latency, bounds, kept.kept).run(improving, slots);
        trace("latency improvement:",
              improved.steps,
              "placements, worst",
              improved.before.worst,
              "->",
              improved.after.worst,
              "slots, total",
              improved.before.total,
              "->",
              improved.after.total);
        if (deadline.cancelled())
            return refuseCancelled(outcome);
    }
    outcome.searchLatency = latencyFigures(latency, bounds, slots);
    outcome.searchLatency.improved = budget.improveLatency;
    outcome.searchLatency.seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (budget.keep)
        outcome.keep = keepFigures(*budget.keep, kept);
    fixWindows(candidates, slots, input.instances);
    return Success;
}

} // namespace vivivu
