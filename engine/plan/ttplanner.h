#pragma once

// The second engine phase: reads OutputXML/vsk_hs.xml, gives every transmit hop
// of every instance its slot (by default resolving conflicts port by port in
// order of their conflict degree; on request by search), checks the plan and
// writes OutputXML/vsk_output.xml. Made fresh for every planning run.

#include "core/failurerecord.h"
#include "core/planninginput.h"
#include "core/ttrecords.h"
#include "io/outputxml.h"
#include "plan/framewaits.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vivivu {

enum class PlannerKind {
    ConflictResolution, // port by port in order of conflict degree
    Search,             // propagation, proofs and repair search over whole instances
};

// What the search planner looks for.
enum class PlanObjective {
    Latency,  // its first plan, then improved: the least worst path latency, then total
    Feasible, // its first plan
};

// How a planner plans; set before run(), kept by it.
struct PlannerOptions
{
    PlannerKind kind = PlannerKind::ConflictResolution;
    // The search gives up after this many seconds (more than a day: no time
    // limit) or placements (0: a number that grows with the instances).
    double timeLimitSeconds = 10;
    uint64_t stepLimit = 0;
    // False: plan and check, but leave the plan file alone.
    bool writePlan = true;
    // The search ends soon after another thread sets this flag: planning then
    // returns -3 with `cancelled` set and writes no plan. The search looks at
    // it wherever it looks at its time limit, from the start of the search on
    // (reading the intermediate file before it, and checking and writing a
    // plan it found, go on to their end). Conflict resolution is not
    // cancellable and never looks at it.
    const std::atomic<bool> *cancel = nullptr;
    // Told the search's placements so far, on the thread that runs the
    // planner, from within the search: once when it starts placing (0, after
    // propagation and the proofs) and then after every 1024 placements (about
    // a millisecond apart on ordinary networks, more where a placement weighs
    // wide windows). Conflict resolution never calls it.
    std::function<void(uint64_t placements)> progress;
    // The search planner's objective, and how long it may improve its first
    // plan for latency (within the time limit; 0: not at all).
    PlanObjective objective = PlanObjective::Latency;
    double improveSeconds = 2;
    // A plan file of an earlier run whose instances keep their slots where
    // they still can (the search planner only); empty: none.
    std::string keepPlanFile;
};

// The plan file to keep as read: 0, or -1 or -2 with the reason.
struct EarlierPlan
{
    int code = 0;
    std::string reason;
    PlanFile plan;
};

EarlierPlan readEarlierPlan(const std::string &path);

class TTPlanner
{
public:
    // Resets the object (all but `options`), then runs the whole phase.
    // Returns 0, -1 (unreadable intermediate file), -2 (no intermediate file),
    // -3 (no conflict-free plan, or the search cancelled) or -4 (the plan file
    // could not be written); `reason` then says why.
    int run();

    PlannerOptions options;
    // The plan of options.keepPlanFile when the caller read it before the run
    // (the planning run does, before it removes the working plan file); kept
    // by run(). Null: run() reads the file itself.
    std::shared_ptr<const EarlierPlan> earlierPlan;

    uint16_t bufferBound = 0;
    std::vector<TTStreamInstance> TTStreamInstanceList;
    int32_t maxSlot = 0;
    uint32_t schedCycle = 0; // microseconds
    uint32_t slotLen = 0;    // microseconds

    // Why the phase failed; empty after success.
    std::string reason;
    // The search was cancelled through `options.cancel` (-3, reason "planning
    // cancelled", `failure` empty: not a failure of the network).
    bool cancelled = false;
    // A failure of -3 as a record, with the paths and peer from the instances
    // as read; its positions unresolved (the planning run resolves them).
    FailureRecord failure;
    // What lies behind the reason, for a user who asks (the search planner's
    // proofs and limits); one line each.
    std::vector<std::string> explanation;
    // Transmitting ports and conflict-resolution iterations (search:
    // placements) of the last run.
    uint64_t portCount = 0;
    uint64_t iterations = 0;
    // After success: how long the frames wait in the switches; of the search
    // planner, its plan's latency and what it kept of the earlier plan.
    FrameWaits waits;
    SearchLatency searchLatency;
    KeepFigures keep;
};

// The first steps of a planning run: resets the planner (all but its options
// and the earlier plan read for them)
// and reads the intermediate file. Returns 0, -1 or -2.
int startPlanning(TTPlanner &planner);

// The last steps of a planning run, once every conflict is resolved: final
// slots, the plan check against the windows as read, and the plan file (unless
// the options say not to write it). Returns 0, -3 when the plan breaks a rule,
// or -4.
int finishPlan(TTPlanner &planner, const std::vector<TTStreamInstance> &asRead);

// Reads OutputXML/vsk_hs.xml into the planner: the instance list, `schedCycle`,
// `slotLen`, `maxSlot` and B. Returns 0, -1 or -2 with the reason.
int readHsXml(TTPlanner &planner);

// Writes the planner's instance list to OutputXML/vsk_output.xml; 0, or -4
// with the reason.
int writeOutputXml(TTPlanner &planner);

} // namespace vivivu
