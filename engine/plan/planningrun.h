#pragma once

// The one planning run that the desktop program and vivivu-plan share: remove
// an earlier run's intermediate and plan files, preprocess, and, when that
// succeeded, plan with the chosen planner. The phases hand over only through
// the working files of the current directory.

#include "core/failurerecord.h"
#include "core/resultmessages.h"
#include "plan/ttplanner.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vivivu {

struct PhaseOutcome
{
    PhaseOutcome(int code = 0, std::string reason = {}, std::vector<std::string> warnings = {})
        : code(code)
        , reason(std::move(reason))
        , warnings(std::move(warnings))
    {}

    int code = 0;
    // Why the phase failed; empty after success.
    std::string reason;
    // What the user should know of the run, one line each: the fields of the
    // input that preprocessing read as 0, the flows that do not fit the slot
    // length, then the frames of a plan that wait longer than a switch can
    // buffer.
    std::vector<std::string> warnings;
    // Those frames as records, for a caller that words them itself: the ones
    // whose lines end `warnings`, their switches named after the input file
    // whenever the run read one.
    WaitWarnings frameWaits;
    // A failure of -3 as a record. From the engine's phases its positions are
    // resolved against the input file whenever the run read one: always for
    // preprocessing's, and for planning's after a run from the input file (not
    // from an intermediate file, whose input the run never saw).
    FailureRecord failure;
    // Planning's search was cancelled (code -3, no plan, `failure` empty).
    bool cancelled = false;
};

// The warning lines a phase reports of each kind: the first fields read as 0,
// the first flows that do not fit the slot length, the first frames that wait
// too long.
constexpr size_t WarningLines = 10;

// The lines of the outcome's warnings that come before those of its frame
// waits: preprocessing's, of the input's fields read as 0 and of the flows
// that do not fit the slot length.
std::vector<std::string> inputFieldWarnings(const PhaseOutcome &outcome);

using EnginePhase = std::function<PhaseOutcome()>;

// What a trial of the search planner on the intermediate file found, without
// writing a plan: its outcome, and after success the step that writes the plan
// it found (0 or -4 with the reason, and the warnings of a success).
struct SearchTrial
{
    PhaseOutcome outcome;
    // What lies behind a failure: the proof, or the limit reached.
    std::vector<std::string> explanation;
    EnginePhase writePlan;
};

using TrialPhase = std::function<SearchTrial()>;

struct PlanningPhases
{
    EnginePhase preprocess;
    EnginePhase plan;
    // The search planner on the intermediate file that preprocessing wrote,
    // for a caller that offers its plan after another planner failed.
    TrialPhase trySearch;
};

// What the engine's phases found, for a caller that shows more than the code.
struct PlanningReport
{
    // From preprocessing.
    size_t flows = 0;
    size_t instances = 0;
    uint64_t clusterCycle = 0; // microseconds
    // Every field read as 0, then every flow that does not fit the slot
    // length, not only the first WarningLines of each.
    std::vector<std::string> inputWarnings;
    // From planning: what the intermediate file held, and what the planner did.
    size_t plannedFlows = 0; // distinct flowIDs of the instances
    size_t plannedInstances = 0;
    uint32_t schedCycle = 0; // microseconds
    uint32_t slotLen = 0;    // microseconds
    uint64_t portCount = 0;
    uint64_t iterations = 0;
    std::vector<std::string> explanation;
    FrameWaits waits;
};

// The engine's two phases, each a fresh object run over the working files;
// `report`, when given, receives what they found. Planning's outcome, and that
// of writing the plan of a search trial, carry preprocessing's warnings before
// their own, and name the switches of their frame waits as preprocessing read
// them. `slotLength`, when given, is planned with in place of the input file's.
PlanningPhases enginePhases(const PlannerOptions &options,
                            PlanningReport *report = nullptr,
                            std::optional<uint32_t> slotLength = std::nullopt);

// Every warning of a successful run, for a caller that asks for all of them:
// each of preprocessing's, then each frame that waits too long.
std::vector<std::string> everyWarning(const PlanningReport &report);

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

// Where a run starts: from the input file (both phases), or from an existing
// intermediate file prepared elsewhere (planning only).
enum class RunFrom { InputFile, IntermediateFile };

// Runs the planning run; `onStep` is told before and after each phase (the
// desktop program shows the status and lets the window paint there). From the
// intermediate file it removes only an earlier plan file and plans. When the
// working folder cannot be determined, it runs no phase and ends with -2 of
// the phase it would have started with.
PlanningRunResult runPlanning(const PlanningPhases &phases,
                              const std::function<void(RunStep)> &onStep = {},
                              RunFrom from = RunFrom::InputFile);

} // namespace vivivu
