#pragma once

// Conflict resolution at one port: every instance transmitting through the
// port gets a slot of its own there. Instances are served in port order, each
// takes the earliest free slot of its window, and two look-ahead rules keep a
// later instance with a tighter window from being starved. Used slots are kept
// as runs and the later hops the rules count are found through an index, so a
// port of n hops costs O((n + counted hops) log^2 n), whatever its slot numbers.

#include "core/failurerecord.h"
#include "core/porthops.h"

#include <string>
#include <vector>

namespace vivivu {

struct PortToResolve
{
    uint16_t nodeID = 0;
    uint16_t outport = 0;
    // The instances at the port in port order, each with its first hop there.
    // Their windows and slots at the port are changed in place.
    std::vector<TTStreamInstance *> instances;
    std::vector<HopRef> hops;
};

// Returns 0, or -3 with `reason` saying which instance found no slot where
// (and `failure`, when given, the same as a record). On failure the instances
// may be partly changed.
int conflictResolve(PortToResolve &port,
                    int32_t maxSlot,
                    std::string &reason,
                    FailureRecord *failure = nullptr);

} // namespace vivivu
