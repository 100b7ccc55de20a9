/*
 * Turns each engine class into a plain function returning its result.
 */
#include "enginephases.h"

#include "plan/ttplanner.h"
#include "preprocess/ttpreprocessor.h"

namespace {
template<typename Phase>
PhaseResult runPhase()
{
    Phase phase;
    const int code = phase.run();
    // The reason is copied before the phase object is destroyed.
    return {code, QString::fromStdString(phase.reason)};
}
} // namespace

PlanningPhases enginePhases()
{
    return {&runPhase<vivivu::TTPreprocessor>, &runPhase<vivivu::TTPlanner>};
}
