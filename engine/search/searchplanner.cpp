#include "search/searchplanner.h"

#include "core/reasonwording.h"
#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "search/repairsearch.h"
#include "search/searchmodel.h"
#include "search/searchpropagation.h"
#include "search/searchreasons.h"

namespace vivivu {

namespace {

// Placements before the search gives up, when the planner sets no limit.
uint64_t defaultStepLimit(size_t instances)
{
    return 200 * uint64_t(instances) + 100000;
}

int refuse(PlanningOutcome &outcome, std::string reason, std::vector<std::string> details = {})
{
    trace("search planning failed:", reason);
    outcome.reason = std::move(reason);
    outcome.explanation = std::move(details);
    return Unschedulable;
}

// Narrows every instance along its own gaps; the instances left without a
// placement even with every port to themselves prove that there is no plan.
int proveEachAlone(const std::vector<TTStreamInstance> &instances,
                   SearchModel &model,
                   Propagation &propagation,
                   PlanningOutcome &outcome)
{
    std::vector<uint32_t> impossible;
    std::vector<std::string> reasons;
    for (uint32_t i = 0; i < model.instanceCount(); ++i) {
        uint32_t emptyHop = model.hopBegin[i];
        bool possible = true;
        for (uint32_t hop = model.hopBegin[i]; possible && hop < model.hopBegin[i + 1]; ++hop)
            possible = model.range[hop].lo <= model.range[hop].hi;
        if (possible && propagation.narrowInstance(i, emptyHop))
            continue;
        impossible.push_back(i);
        reasons.push_back(aloneReason(instances[i], model, emptyHop));
    }
    if (impossible.empty())
        return Success;
    std::vector<std::string> details;
    for (size_t k = 0; k < impossible.size(); ++k)
        details.push_back(instanceName(instances[impossible[k]]) + ": " + reasons[k]);
    return refuse(outcome, impossibleAloneReason(instances, impossible, reasons), details);
}

} // namespace

int planBySearch(PlanningInput input, const SearchBudget &budget, PlanningOutcome &outcome)
{
    trace("search planning start----------");
    const std::vector<TTStreamInstance> &instances = input.instances;
    SearchModel model = buildSearchModel(instances, input.maxSlot, input.bufferBound);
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
    if (const int r = proveEachAlone(instances, model, propagation, outcome))
        return r;
    const PropagationFailure failure = propagation.run();
    trace("search propagation:", propagation.portRuns(), "port narrowings");
    if (failure.kind == PropagationFailure::PortOverload)
        return refuse(outcome,
                      overloadReason(model, failure.port, failure.overload),
                      overloadDetails(instances, model, failure.port, failure.overload));
    if (failure.kind == PropagationFailure::EmptyHop)
        return refuse(outcome,
                      squeezedReason(instances[model.hopInstance[failure.hop]], model, failure.hop),
                      squeezedDetails(instances, model, failure.hop));

    SearchLimits limits;
    limits.steps = budget.steps ? budget.steps : defaultStepLimit(instances.size());
    limits.seconds = budget.seconds;
    RepairSearch search(model);
    std::vector<int32_t> slots;
    const SearchOutcome found = search.run(limits, slots);
    outcome.iterations = found.steps;
    trace("search:", found.steps, "placements", found.ejections, "ejections");
    if (!found.planned)
        return refuse(
            outcome, limitReason(model, found, limits), limitDetails(instances, model, found));
    fixWindows(model, slots, input.instances);
    return Success;
}

} // namespace vivivu
