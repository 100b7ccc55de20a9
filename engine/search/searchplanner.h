#pragma once

// The search planner: instead of resolving conflicts port by port, it sets
// every slot of the plan itself. It builds the slot model of the instances
// as read, proves there is no plan where propagation finds one impossible
// (an instance impossible even alone, a port with more instances than slots,
// an instance squeezed out by the others), and otherwise searches a plan by
// conflict-directed repair. The plan goes into the instances' windows, so the
// planning run's last steps (final slots, plan check, plan file) are the same
// as after conflict resolution. On request it then improves the plan's
// latency, and it can start from an earlier plan, keeping the slots of the
// instances that are still what they were.

#include "core/planninginput.h"
#include "io/outputxml.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace vivivu {

struct SearchBudget
{
    double seconds = 10;
    uint64_t steps = 0; // placements; 0: a number that grows with the instances
    // Set by another thread to end the search early; looked at wherever the
    // time limit is (between placements, during propagation and the proofs).
    const std::atomic<bool> *cancel = nullptr;
    // Told the placements so far, on the search's own thread: once when the
    // repair search starts placing (0), then after every 1024 placements.
    std::function<void(uint64_t placements)> progress;
    // After the first plan, improve its latency for at most this many seconds
    // (within `seconds`) and as many placements as a search makes in them on
    // an ordinary machine, whichever ends first.
    bool improveLatency = false;
    double improveSeconds = 2;
    // An earlier plan whose instances keep their slots where they can; these
    // then never move for latency.
    const PlanFile *keep = nullptr;
};

// Plans the instances as read from the intermediate file. On success every
// window holds the single slot of its hop; otherwise -3, with the reason and
// the details behind it in the outcome. A cancelled search ends with -3 and
// the reason "planning cancelled", `outcome.cancelled` set and no failure
// record; a verdict found before the search looks at the flag again stands.
// After success the outcome has the plan's latency figures, and those of
// the earlier plan it kept.
int planBySearch(PlanningInput input, const SearchBudget &budget, PlanningOutcome &outcome);

} // namespace vivivu
