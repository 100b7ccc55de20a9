#pragma once

// What a planner is given and what it reports back, as plain values, so that
// both planners sit below the planning phase (TTPlanner), which reads the
// intermediate file, picks a planner and checks every plan it returns.

#include "core/failurerecord.h"
#include "core/ttrecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

struct PlanningInput
{
    // Planned in place: on success every hop window holds the hop's one slot.
    std::vector<TTStreamInstance> &instances;
    int32_t maxSlot = 0;      // the last slot of the slot table
    uint16_t bufferBound = 0; // B
    uint32_t schedCycle = 0;  // microseconds
    uint32_t slotLen = 0;     // microseconds
};

// The latency of a plan's paths (instance by listener, from the start of the
// talker's slot to the end of the listener's) in slots, beside the least the
// windows allow (each path's frame waiting only where its windows make it):
// a plan at both bounds has the least worst and total latency there is.
struct SearchLatency
{
    bool measured = false; // by the search planner
    bool improved = false; // its first plan improved (the latency objective)
    uint64_t paths = 0;
    uint64_t worstSlots = 0;
    uint64_t totalSlots = 0;
    uint64_t worstBound = 0;
    uint64_t totalBound = 0;
    double seconds = 0; // the search's, until the plan it returned

    bool optimal() const { return worstSlots == worstBound && totalSlots == totalBound; }
};

// How much of an earlier plan a search kept: of the instances now, those in
// their earlier slots, those of the earlier plan in other slots (their paths
// changed, their slots no longer fit, or others needed them) and those new.
struct KeepFigures
{
    bool requested = false;
    // A plan of another cycle or slot length keeps nothing.
    bool cycleChanged = false;
    uint32_t earlierCycle = 0; // microseconds
    uint32_t earlierSlotLen = 0;
    // Why the earlier plan could not be read; it then keeps nothing.
    std::string unreadable;
    uint64_t kept = 0;
    uint64_t moved = 0;
    uint64_t fresh = 0;
};

struct PlanningOutcome
{
    // Why planning failed; empty after success.
    std::string reason;
    // The same as a record (the planner fills what it knows; its paths, peer
    // and positions are filled later).
    FailureRecord failure;
    // What lies behind the reason (the search planner's proofs and limits).
    std::vector<std::string> explanation;
    // Transmitting ports, and iterations (search: placements).
    uint64_t portCount = 0;
    uint64_t iterations = 0;
    // The search was cancelled by its caller: planning ends without a plan,
    // and the failure record stays empty (nothing is wrong with the network).
    bool cancelled = false;
    // After the search planner's success.
    SearchLatency searchLatency;
    KeepFigures keep;
};

} // namespace vivivu
