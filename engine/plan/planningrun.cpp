#include "plan/planningrun.h"

#include "core/resultcodes.h"
#include "core/workingfiles.h"
#include "preprocess/inputfields.h"
#include "preprocess/inputpositions.h"
#include "preprocess/ttpreprocessor.h"

#include <memory>
#include <optional>
#include <unordered_set>

namespace vivivu {

namespace {

std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string> &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

PlanningPhases enginePhases(const PlannerOptions &options, PlanningReport *report)
{
    PlanningPhases phases;
    // The input that preprocessing read, for planning's failures; kept from a
    // successful preprocessing to the planning after it.
    const auto input = std::make_shared<std::optional<InputPositions>>();
    // Preprocessing's warning lines, for the outcomes of planning and of a
    // search trial's plan after it; none in a run from an intermediate file.
    const auto inputWarnings = std::make_shared<std::vector<std::string>>();
    phases.preprocess = [report, input, inputWarnings]() -> PhaseOutcome {
        input->reset();
        TTPreprocessor pre;
        const int code = pre.run();
        if (report) {
            report->flows = pre.flows.size();
            report->instances = pre.TTStreamInstanceList.size();
            report->clusterCycle = pre.clusterCycle;
            report->inputWarnings = pre.warnings;
        }
        if (code == Success)
            input->emplace(pre.hosts, pre.switches, std::move(pre.topologyIndex));
        *inputWarnings = firstFieldWarnings(pre.warnings, WarningLines);
        PhaseOutcome outcome(code, pre.reason, *inputWarnings);
        outcome.failure = std::move(pre.failure);
        return outcome;
    };
    phases.plan = [options, report, input, inputWarnings]() -> PhaseOutcome {
        TTPlanner planner;
        planner.options = options;
        const int code = planner.run();
        if (report) {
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
        PhaseOutcome outcome(code,
                             planner.reason,
                             joined(*inputWarnings, waitWarnings(planner.waits, WarningLines)));
        outcome.failure = std::move(planner.failure);
        outcome.cancelled = planner.cancelled;
        if (*input)
            (*input)->resolve(outcome.failure);
        input->reset();
        return outcome;
    };
    phases.trySearch = [options, inputWarnings]() -> SearchTrial {
        const auto planner = std::make_shared<TTPlanner>();
        planner->options = options;
        planner->options.kind = PlannerKind::Search;
        planner->options.writePlan = false;
        const int code = planner->run();
        SearchTrial trial;
        trial.outcome = PhaseOutcome(code, planner->reason, {});
        trial.outcome.failure = std::move(planner->failure);
        trial.outcome.cancelled = planner->cancelled;
        trial.explanation = planner->explanation;
        if (trial.outcome.code == Success)
            trial.writePlan = [planner, inputWarnings]() -> PhaseOutcome {
                const int code = writeOutputXml(*planner);
                return {code,
                        planner->reason,
                        joined(*inputWarnings, waitWarnings(planner->waits, WarningLines))};
            };
        return trial;
    };
    return phases;
}

std::vector<std::string> everyWarning(const PlanningReport &report)
{
    return joined(report.inputWarnings, waitWarnings(report.waits, 0));
}

PlanningRunResult
runPlanning(const PlanningPhases &phases, const std::function<void(RunStep)> &onStep, RunFrom from)
{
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
        removeOutputFile(HsFileName);
        removeOutputFile(OutputFileName);
        step(RunStep::PreprocessingStarts);
        result.outcome = phases.preprocess();
        step(RunStep::PreprocessingEnded);
        if (result.outcome.code != Success)
            return result;
    } else {
        removeOutputFile(OutputFileName);
    }

    result.phase = Phase::Planning;
    step(RunStep::PlanningStarts);
    result.outcome = phases.plan();
    step(RunStep::PlanningEnded);
    return result;
}

} // namespace vivivu
