/*
 * Turns the intermediate file into a checked plan. A run resets the planner, reads the instances,
 * keeps a copy of them as read and lets the chosen planner work on the live list; the last steps
 * then fix the slots, check them against the copy and write the plan file. The free functions work
 * directly on the planner's public members, so their order matters. A step that fails returns its
 * non-zero code, which ends the run.
 */
#include "plan/ttplanner.h"

#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "core/workingfiles.h"
#include "io/hsxml.h"
#include "io/outputxml.h"
#include "plan/conflictdegreeloop.h"
#include "plan/flowstatusrevise.h"
#include "plan/plancheck.h"
#include "search/searchplanner.h"

namespace vivivu {

int TTPlanner::run()
{
    if (const int read = startPlanning(*this))
        return read;
    // Copied before planning narrows any window: the final check and the completion of a failure
    // record both need the windows as read.
    const std::vector<TTStreamInstance> asRead = TTStreamInstanceList;
    const PlanningInput input{TTStreamInstanceList, maxSlot, bufferBound, schedCycle, slotLen};
    PlanningOutcome outcome;
    int planned;
    if (options.kind == PlannerKind::Search) {
        SearchBudget budget;
        budget.seconds = options.timeLimitSeconds;
        budget.steps = options.stepLimit;
        budget.cancel = options.cancel;
        budget.progress = options.progress;
        budget.improveLatency = options.objective == PlanObjective::Latency;
        budget.improveSeconds = options.improveSeconds;
        // The plan read here stays in the member, which the reset keeps, so another run of this
        // object does not read the file again.
        if (!options.keepPlanFile.empty() && !earlierPlan)
            earlierPlan = std::make_shared<EarlierPlan>(readEarlierPlan(options.keepPlanFile));
        // The budget only points into the earlier plan, which the member keeps alive during the
        // search.
        if (earlierPlan && earlierPlan->code == Success)
            budget.keep = &earlierPlan->plan;
        planned = planBySearch(input, budget, outcome);
        // An earlier plan that could not be read does not stop planning: the search runs without
        // it, and the figures give the reason and count every instance as fresh.
        if (earlierPlan && earlierPlan->code != Success) {
            outcome.keep.requested = true;
            outcome.keep.unreadable = earlierPlan->reason;
            outcome.keep.fresh = TTStreamInstanceList.size();
        }
    } else {
        planned = ConflictDegreeLoop(input, outcome).run();
    }
    // Taken over before finishPlan, which may set its own reason and failure; moving these
    // afterwards would overwrite them.
    cancelled = outcome.cancelled;
    reason = std::move(outcome.reason);
    failure = std::move(outcome.failure);
    explanation = std::move(outcome.explanation);
    portCount = outcome.portCount;
    iterations = outcome.iterations;
    searchLatency = outcome.searchLatency;
    keep = std::move(outcome.keep);
    const int finished = planned ? planned : finishPlan(*this, asRead);
    // Waits are measured only now because finishPlan sets the final slots they are computed from.
    if (finished == Success)
        waits = frameWaits(TTStreamInstanceList);
    else
        completeFailure(failure, asRead);
    return finished;
}

int startPlanning(TTPlanner &planner)
{
    // Copies, not references, because the assignment of a new TTPlanner below overwrites both
    // members.
    const PlannerOptions kept = planner.options;
    const std::shared_ptr<const EarlierPlan> earlier = planner.earlierPlan;
    planner = TTPlanner();
    planner.options = kept;
    planner.earlierPlan = earlier;
    trace("TTPlanning start----------");
    const int read = readHsXml(planner);
    if (read == ParseError)
        trace("parse vsk_hs.xml failed");
    else if (read == FileNotFound)
        trace("cannot find vsk_hs.xml");
    return read;
}

int finishPlan(TTPlanner &planner, const std::vector<TTStreamInstance> &asRead)
{
    // Must come before the check, which judges slots rather than windows.
    finalizeSlots(planner.TTStreamInstanceList);
    const std::string violation = checkPlan(planner.TTStreamInstanceList,
                                            asRead,
                                            planner.maxSlot,
                                            SlotCycle(planner.schedCycle, planner.slotLen),
                                            &planner.failure);
    if (!violation.empty()) {
        trace("plan check failed:", violation);
        planner.reason = "plan check failed: " + violation;
        return Unschedulable;
    }
    // Without writing, the checked slots remain in the planner, so writeOutputXml can still be
    // called on it later.
    if (const int r = planner.options.writePlan ? writeOutputXml(planner) : Success)
        return r;
    trace("TTPlanning end----------");
    return Success;
}

int readHsXml(TTPlanner &planner)
{
    trace("finding vsk_hs.xml----------");
    planner.maxSlot = 0;
    const std::string file = workingPath(OutputFolder) + '/' + HsFileName;
    if (isRegularFile(file))
        trace(file);
    HsFile hs;
    if (const int r = readHsFile(file, hs, planner.reason))
        return r;
    planner.schedCycle = hs.schedCycle;
    planner.slotLen = hs.slotLen;
    planner.TTStreamInstanceList = std::move(hs.instances);
    // B is the buffer count of the last talker read, the slot table runs to the
    // largest listener window end.
    for (const TTStreamInstance &instance : planner.TTStreamInstanceList) {
        // Two paths with buffernum 4 then 2 and window ends 30 then 25 give bufferBound 2 and
        // maxSlot 30.
        for (const DataPath &path : instance.paths) {
            planner.bufferBound = path.buffernum;
            planner.maxSlot = std::max(planner.maxSlot, path.rxWin.end);
        }
    }
    return Success;
}

EarlierPlan readEarlierPlan(const std::string &path)
{
    EarlierPlan earlier;
    // The code is stored rather than acted on, which leaves it to the caller whether an unreadable
    // file matters.
    earlier.code = readPlanFile(path, earlier.plan, earlier.reason);
    return earlier;
}

int writeOutputXml(TTPlanner &planner)
{
    const std::string file = outputFilePath(OutputFileName, planner.reason);
    // An empty path means failure, and the reason has then been passed on through the planner.
    if (file.empty())
        return WriteError;
    return writePlanFile(
        file,
        planFileOf(planner.TTStreamInstanceList, planner.schedCycle, planner.slotLen),
        planner.reason);
}

} // namespace vivivu
