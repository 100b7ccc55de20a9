#include "search/searchplanner.h"

#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "plan/ttplanner.h"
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

int refuse(TTPlanner &planner, std::string reason, std::vector<std::string> details = {})
{
    trace("search planning failed:", reason);
    planner.reason = std::move(reason);
    planner.explanation = std::move(details);
    return Unschedulable;
}

// Narrows every instance along its own gaps; the instances left without a
// placement even with every port to themselves prove that there is no plan.
int proveEachAlone(TTPlanner &planner, SearchModel &model, Propagation &propagation)
{
    const std::vector<TTStreamInstance> &instances = planner.TTStreamInstanceList;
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
    return refuse(planner, impossibleAloneReason(instances, impossible, reasons), details);
}

} // namespace

int planBySearch(TTPlanner &planner)
{
    trace("search planning start----------");
    const std::vector<TTStreamInstance> &instances = planner.TTStreamInstanceList;
    SearchModel model = buildSearchModel(instances, planner.maxSlot, planner.bufferBound);
    planner.portCount = model.ports.size();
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
    if (const int r = proveEachAlone(planner, model, propagation))
        return r;
    const PropagationFailure failure = propagation.run();
    trace("search propagation:", propagation.portRuns(), "port narrowings");
    if (failure.kind == PropagationFailure::PortOverload)
        return refuse(planner,
                      overloadReason(model, failure.port, failure.overload),
                      overloadDetails(instances, model, failure.port, failure.overload));
    if (failure.kind == PropagationFailure::EmptyHop)
        return refuse(planner,
                      squeezedReason(instances[model.hopInstance[failure.hop]], model, failure.hop),
                      squeezedDetails(instances, model, failure.hop));

    SearchLimits limits;
    limits.steps = planner.options.stepLimit ? planner.options.stepLimit
                                             : defaultStepLimit(instances.size());
    limits.seconds = planner.options.timeLimitSeconds;
    RepairSearch search(model);
    std::vector<int32_t> slots;
    const SearchOutcome outcome = search.run(limits, slots);
    planner.iterations = outcome.steps;
    trace("search:", outcome.steps, "placements", outcome.ejections, "ejections");
    if (!outcome.planned)
        return refuse(
            planner, limitReason(model, outcome, limits), limitDetails(instances, model, outcome));
    fixWindows(model, slots, planner.TTStreamInstanceList);
    return Success;
}

} // namespace vivivu
