/*
 * Runs preprocessing and planning as one sequence and carries between them what the working files
 * do not hold. The phases are closures that share the input positions, the warning lines and the
 * switch names through shared pointers: preprocessing fills these, while planning and the writing
 * of a search trial's plan read them. Planning without preprocessing before it finds them empty
 * and still works, with neither input warnings nor switch names. The run deletes earlier results
 * first, then calls the phases in order and stops at a failed preprocessing.
 */
#include "plan/planningrun.h"

#include "core/resultcodes.h"
#include "core/workingfiles.h"
#include "preprocess/inputfields.h"
#include "preprocess/inputpositions.h"
#include "preprocess/slotwarnings.h"
#include "preprocess/ttpreprocessor.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vivivu {

namespace {

std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string> &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The switches' names by node identifier, as preprocessing read them.
using SwitchNames = std::unordered_map<uint16_t, std::string>;

// The outcome of a phase that wrote a plan: preprocessing's warnings, then
// the lines of the first frames that wait too long, which it also carries as
// records with their switches' names.
PhaseOutcome planOutcome(int code,
                         std::string reason,
                         const std::vector<std::string> &inputWarnings,
                         const FrameWaits &waits,
                         const SwitchNames &names)
{
    // The names go onto copies in this shortened list; the waits in the planner and the report
    // keep an empty nodeName. A failed plan has no waits, so its outcome carries the input
    // warnings alone.
    WaitWarnings frameWaits = firstWaitWarnings(waits, WarningLines);
    for (FrameWait &wait : frameWaits.frames) {
        const auto named = names.find(wait.node);
        if (named != names.end())
            wait.nodeName = named->second;
    }
    // The lines are built from the records here, before the records are moved into the outcome
    // below.
    PhaseOutcome outcome(
        code, std::move(reason), joined(inputWarnings, waitWarningLines(frameWaits)));
    outcome.frameWaits = std::move(frameWaits);
    return outcome;
}

} // namespace

std::vector<std::string> inputFieldWarnings(const PhaseOutcome &outcome)
{
    // Words the records again only to count their lines, which relies on planOutcome having put
    // exactly these lines last. With 5 warnings, 2 frames and a count of others, 3 lines belong to
    // the waits and the first 2 are returned.
    const size_t waitLines = waitWarningLines(outcome.frameWaits).size();
    const size_t fieldLines
        = outcome.warnings.size() - std::min(waitLines, outcome.warnings.size());
    return {outcome.warnings.begin(), outcome.warnings.begin() + std::ptrdiff_t(fieldLines)};
}

PlanningPhases enginePhases(const PlannerOptions &options,
                            PlanningReport *report,
                            std::optional<uint32_t> slotLength)
{
    PlanningPhases phases;
    // The input that preprocessing read, for planning's failures; kept from a
    // successful preprocessing to the planning after it.
    const auto input = std::make_shared<std::optional<InputPositions>>();
    // Preprocessing's warning lines, for the outcomes of planning and of a
    // search trial's plan after it; none in a run from an intermediate file.
    const auto inputWarnings = std::make_shared<std::vector<std::string>>();
    // Preprocessing's switch names, kept as long as its warnings.
    const auto switchNames = std::make_shared<SwitchNames>();
    // The report is captured as a plain pointer, so it must outlive every call of the phases; the
    // shared pointers keep the other state alive by themselves.
    phases.preprocess = [report, input, inputWarnings, switchNames, slotLength]() -> PhaseOutcome {
        // Cleared before the run, so that a failed preprocessing leaves no positions or names of
        // an earlier input behind.
        input->reset();
        switchNames->clear();
        TTPreprocessor pre;
        const int code = pre.run(slotLength);
        // Filled after a failure too, and with the whole warning lists, while the outcome below
        // gets shortened ones.
        if (report) {
            report->flows = pre.flows.size();
            report->instances = pre.TTStreamInstanceList.size();
            report->clusterCycle = pre.clusterCycle;
            report->inputWarnings = joined(pre.warnings, pre.slotWarnings);
        }
        if (code == Success) {
            // The positions are built before the loop moves the names out of the switches. If two
            // switches share a nodeID, emplace keeps the name of the first.
            input->emplace(pre.hosts, pre.switches, std::move(pre.topologyIndex));
            for (SwitchInfo &sw : pre.switches)
                switchNames->emplace(sw.nodeID, std::move(sw.switchname));
        }
        *inputWarnings = joined(firstFieldWarnings(pre.warnings, WarningLines),
                                firstSlotWarnings(pre.slotWarnings, WarningLines));
        PhaseOutcome outcome(code, pre.reason, *inputWarnings);
        outcome.failure = std::move(pre.failure);
        return outcome;
    };
    phases.plan = [options, report, input, inputWarnings, switchNames]() -> PhaseOutcome {
        TTPlanner planner;
        planner.options = options;
        const int code = planner.run();
        if (report) {
            // One flow can have several instances, so its flowID is counted through a set.
            std::unordered_set<uint16_t> flows;
            for (const TTStreamInstance &instance : planner.TTStreamInstanceList)
                flows.insert(instance.flowID);
            report->plannedFlows = flows.size();
            report->plannedInstances = planner.TTStreamInstanceList.size();
            report->schedCycle = planner.schedCycle;
            report->slotLen = planner.slotLen;
            report->portCount = planner.portCount;
            report->iterations = planner.iterations;
            report->explanation = planner.explanation;
            report->waits = planner.waits;
        }
        PhaseOutcome outcome
            = planOutcome(code, planner.reason, *inputWarnings, planner.waits, *switchNames);
        outcome.failure = std::move(planner.failure);
        outcome.cancelled = planner.cancelled;
        // A failure is resolved against the input once, then the positions are dropped, so a later
        // planning cannot use them. The warnings and names stay, because a search trial may still
        // need them.
        if (*input)
            (*input)->resolve(outcome.failure);
        input->reset();
        return outcome;
    };
    phases.trySearch = [options, inputWarnings, switchNames]() -> SearchTrial {
        // The planner lives on the heap because writePlan below keeps it, with the plan it found,
        // after this call has returned.
        const auto planner = std::make_shared<TTPlanner>();
        planner->options = options;
        planner->options.kind = PlannerKind::Search;
        // The trial still finalizes and checks its slots, but leaves the plan file alone until the
        // caller asks for it.
        planner->options.writePlan = false;
        const int code = planner->run();
        SearchTrial trial;
        // The trial itself reports no warnings; they come with the outcome of writePlan.
        trial.outcome = PhaseOutcome(code, planner->reason, {});
        trial.outcome.failure = std::move(planner->failure);
        trial.outcome.cancelled = planner->cancelled;
        trial.explanation = planner->explanation;
        if (trial.outcome.code == Success)
            trial.writePlan = [planner, inputWarnings, switchNames]() -> PhaseOutcome {
                const int code = writeOutputXml(*planner);
                return planOutcome(
                    code, planner->reason, *inputWarnings, planner->waits, *switchNames);
            };
        return trial;
    };
    return phases;
}

std::vector<std::string> everyWarning(const PlanningReport &report)
{
    // A limit of 0 takes every wait, so no line counting the others is added.
    return joined(report.inputWarnings, waitWarningLines(firstWaitWarnings(report.waits, 0)));
}

PlanningRunResult
runPlanning(const PlanningPhases &phases, const std::function<void(RunStep)> &onStep, RunFrom from)
{
    // Calling an empty std::function throws, so a run without a listener skips the call.
    const auto step = [&onStep](RunStep s) {
        if (onStep)
            onStep(s);
    };
    PlanningRunResult result;
    // Without it every working file would be looked for in the wrong place.
    std::string reason;
    if (workingFolder(reason).empty()) {
        result.phase = from == RunFrom::InputFile ? Phase::Preprocessing : Phase::Planning;
        result.outcome = PhaseOutcome(FileNotFound, reason);
        return result;
    }
    if (from == RunFrom::InputFile) {
        // Both files go before preprocessing starts, so that after a failure no earlier result can
        // be taken for this run's.
        removeOutputFile(HsFileName);
        removeOutputFile(OutputFileName);
        step(RunStep::PreprocessingStarts);
        result.outcome = phases.preprocess();
        step(RunStep::PreprocessingEnded);
        // The phase in the result is still its default, Preprocessing, which is right for this
        // return.
        if (result.outcome.code != Success)
            return result;
    } else {
        // The intermediate file is the input of this run and must stay.
        removeOutputFile(OutputFileName);
    }

    // Set before planning runs, so that its failure is reported under the right phase.
    result.phase = Phase::Planning;
    step(RunStep::PlanningStarts);
    result.outcome = phases.plan();
    step(RunStep::PlanningEnded);
    return result;
}

} // namespace vivivu
