#pragma once

// The search planner: instead of resolving conflicts port by port, it sets
// every slot of the plan itself. It builds the slot model of the instances
// as read, proves there is no plan where propagation finds one impossible
// (an instance impossible even alone, a port with more instances than slots,
// an instance squeezed out by the others), and otherwise searches a plan by
// conflict-directed repair. The plan goes into the instances' windows, so the
// planning run's last steps (final slots, plan check, plan file) are the same
// as after conflict resolution.

#include "core/planninginput.h"

namespace vivivu {

struct SearchBudget
{
    double seconds = 10;
    uint64_t steps = 0; // placements; 0: a number that grows with the instances
};

// Plans the instances as read from the intermediate file. On success every
// window holds the single slot of its hop; otherwise -3, with the reason and
// the details behind it in the outcome.
int planBySearch(PlanningInput input, const SearchBudget &budget, PlanningOutcome &outcome);

} // namespace vivivu
