#pragma once

// The one planning run that the desktop program and vivivu-plan share: remove
// an earlier run's intermediate and plan files, preprocess, and, when that
// succeeded, plan with the chosen planner. The phases hand over only through
// the working files of the current directory.

#include "core/resultmessages.h"
#include "plan/ttplanner.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vivivu {

struct PhaseOutcome
{
    int code = 0;
    // Why the phase failed; empty after success.
    std::string reason;
};

using EnginePhase = std::function<PhaseOutcome()>;

struct PlanningPhases
{
    EnginePhase preprocess;
    EnginePhase plan;
};

// What the engine's phases found, for a caller that shows more than the code.
struct PlanningReport
{
    size_t flows = 0;
    size_t instances = 0;
    uint64_t clusterCycle = 0; // microseconds
    uint64_t portCount = 0;
    uint64_t iterations = 0;
    std::vector<std::string> explanation;
};

// The engine's two phases, each a fresh object run over the working files;
// `report`, when given, receives what they found.
PlanningPhases enginePhases(const PlannerOptions &options, PlanningReport *report = nullptr);

enum class RunStep {
    PreprocessingStarts,
    PreprocessingEnded,
    PlanningStarts,
    PlanningEnded,
};

struct PlanningRunResult
{
    // The last phase that ran and how it ended.
    Phase phase = Phase::Preprocessing;
    PhaseOutcome outcome;
};

// Runs the planning run; `onStep` is told before and after each phase (the
// desktop program shows the status and lets the window paint there).
PlanningRunResult runPlanning(const PlanningPhases &phases,
                              const std::function<void(RunStep)> &onStep = {});

} // namespace vivivu
