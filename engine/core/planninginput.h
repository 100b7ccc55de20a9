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
};

} // namespace vivivu
