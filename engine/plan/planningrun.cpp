#include "plan/planningrun.h"

#include "core/resultcodes.h"
#include "core/workingfiles.h"
#include "preprocess/ttpreprocessor.h"

namespace vivivu {

PlanningPhases enginePhases(const PlannerOptions &options, PlanningReport *report)
{
    PlanningPhases phases;
    phases.preprocess = [report]() -> PhaseOutcome {
        TTPreprocessor pre;
        const int code = pre.run();
        if (report) {
            report->flows = pre.flows.size();
            report->instances = pre.TTStreamInstanceList.size();
            report->clusterCycle = pre.clusterCycle;
        }
        return {code, pre.reason};
    };
    phases.plan = [options, report]() -> PhaseOutcome {
        TTPlanner planner;
        planner.options = options;
        const int code = planner.run();
        if (report) {
            report->portCount = planner.portCount;
            report->iterations = planner.iterations;
            report->explanation = planner.explanation;
        }
        return {code, planner.reason};
    };
    return phases;
}

PlanningRunResult runPlanning(const PlanningPhases &phases,
                              const std::function<void(RunStep)> &onStep)
{
    const auto step = [&onStep](RunStep s) {
        if (onStep)
            onStep(s);
    };
    removeOutputFile(HsFileName);
    removeOutputFile(OutputFileName);

    PlanningRunResult result;
    step(RunStep::PreprocessingStarts);
    result.outcome = phases.preprocess();
    step(RunStep::PreprocessingEnded);
    if (result.outcome.code != Success)
        return result;

    result.phase = Phase::Planning;
    step(RunStep::PlanningStarts);
    result.outcome = phases.plan();
    step(RunStep::PlanningEnded);
    return result;
}

} // namespace vivivu
