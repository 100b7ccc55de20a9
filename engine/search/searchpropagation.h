#pragma once

// Narrows the slot ranges of a search model to a fixpoint: along the gaps of
// each instance (a hop transmits 1 .. B slots after the hop before it), and at
// each port by the bounds consistency of "all different". Values removed here
// belong to no plan, so an emptied range, or a port with more ranges inside an
// interval than slots, proves that there is none.

#include "search/alldifferentbounds.h"
#include "search/searchdeadline.h"
#include "search/searchmodel.h"

#include <cstdint>
#include <vector>

namespace vivivu {

struct PropagationFailure
{
    enum Kind { None, EmptyHop, PortOverload, OutOfTime };
    Kind kind = None;
    uint32_t hop = 0;      // EmptyHop: the hop whose range emptied
    uint32_t port = 0;     // PortOverload
    SlotOverload overload; // PortOverload: ranges as they were when the port failed
};

class Propagation
{
public:
    explicit Propagation(SearchModel &model);

    // Narrows the ranges of one instance along its gaps until nothing changes.
    // False when a range empties; `emptyHop` then names it. With a deadline
    // it also stops, returning true with the ranges partly narrowed, once the
    // deadline passes (looked at every few thousand gaps, for an instance of
    // many hops): the caller looks at the deadline before it goes on.
    bool
    narrowInstance(uint32_t instance, uint32_t &emptyHop, const SearchDeadline *deadline = nullptr);

    // The fixpoint over all instances and ports. Every range must be non-empty
    // and consistent along its instance's gaps. Ends with OutOfTime when the
    // deadline (if any) passes first; it looks before every port and instance
    // and within the narrowing of a large one.
    PropagationFailure run(const SearchDeadline *deadline = nullptr);

    uint64_t portRuns() const { return portNarrowings; }

private:
    PropagationFailure::Kind narrowPort(uint32_t port, const SearchDeadline *deadline);
    void markPort(uint32_t port);
    void markInstance(uint32_t instance);

    SearchModel &m;
    AllDifferentBounds allDifferent;
    std::vector<SlotRange> scratch;
    std::vector<uint32_t> dirtyPorts, dirtyInstances;
    std::vector<uint8_t> portQueued, instanceQueued;
    uint64_t portNarrowings = 0;
};

} // namespace vivivu
