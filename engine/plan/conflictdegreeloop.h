#pragma once

// The planning loop over the conflict degrees of all ports: every iteration
// resolves the port with the highest degree (the earliest port on ties) and
// revises the windows of the instances there, until no port has conflicts.
//
// The grouping of instances by port never changes during planning, only their
// windows do, and an iteration changes the windows of the resolved port's
// instances alone. So the ports are built once, the instances are revised in
// place, and after an iteration only the degrees of the ports those instances
// pass are computed again. The result is the same as rebuilding every port
// list from copies of all instances in every iteration.

#include "core/planninginput.h"
#include "core/porthops.h"
#include "core/tracesink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

class ConflictDegreeLoop
{
public:
    ConflictDegreeLoop(PlanningInput input, PlanningOutcome &outcome);

    // Runs iterations until none is left; 0, or the failing iteration's -3.
    int run();

    // One iteration: the highest degree after a successful resolution, 0 when
    // no port has a positive degree, or the negative result of the resolution.
    int calcConflictDegree();

private:
    void updateDegree(uint32_t port);
    uint32_t bestPort() const { return tree[1]; }

    PlanningInput input;
    PlanningOutcome &outcome;
    std::vector<PlanPort> ports;
    std::vector<uint32_t> degrees;
    // Ports of each instance: portsOf[portsBegin[i]] .. portsOf[portsBegin[i + 1] - 1].
    std::vector<uint32_t> portsBegin;
    std::vector<uint32_t> portsOf;
    // A tournament over the ports: each inner node holds the better of its two
    // children (higher degree, then lower port index); tree[1] is the best port.
    std::vector<uint32_t> tree;
    size_t leaves = 1;
    std::vector<SlotWindow> scratch;
    std::vector<uint32_t> stamp;
    uint32_t epoch = 0;
};

// Runs iterations until one returns 0 (no conflicts left) or a negative result,
// which it returns; counts the successful ones.
template<typename Iteration>
int runIterations(Iteration &&calcConflictDegree, uint64_t &iterations)
{
    int r = calcConflictDegree();
    while (r != 0) {
        trace("resolve conflict:", r);
        if (r < 0) {
            trace("resolve conflict failed");
            return r;
        }
        ++iterations;
        r = calcConflictDegree();
    }
    return 0;
}

} // namespace vivivu
