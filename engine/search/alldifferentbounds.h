#pragma once

// Bounds consistency of "all different" over slot ranges: the instances at one
// port must transmit in distinct slots, so every interval of slots must hold at
// least as many slots as there are ranges inside it (a Hall interval when it
// holds exactly as many), and a range that reaches into a full interval is cut
// back to its outside. Sorting makes a call O(n log n); the scans over the
// sorted bounds are nearly linear (path-compressed links over the bounds).

#include "search/searchdeadline.h"

#include <cstdint>
#include <vector>

namespace vivivu {

// Both bounds inclusive.
struct SlotRange
{
    int32_t lo = 0;
    int32_t hi = 0;
};

// An interval of slots that more ranges lie inside than it has slots.
struct SlotOverload
{
    int32_t first = 0;
    int32_t last = -1;
    uint32_t count = 0; // ranges inside; 0 when there is no overload
};

// Holds the scratch arrays of the propagator, so one object serves many ports
// without allocating again.
class AllDifferentBounds
{
public:
    // Narrows every range to the slots it can take in some assignment of
    // distinct slots to all ranges. Returns false when there is no such
    // assignment (the ranges are then partly narrowed). Ranges must not be
    // empty. Over a few thousand ranges or more, a deadline also stops it,
    // returning false with interrupted() true: it looks between its sorts and
    // scans and every few thousand ranges within a scan (a port of half a
    // million ranges takes more than a tenth of a second).
    bool narrow(std::vector<SlotRange> &ranges, const SearchDeadline *deadline = nullptr);
    // Whether the last narrow() stopped at its deadline.
    bool interrupted() const { return stopped; }

private:
    void sortBounds(const std::vector<SlotRange> &ranges);
    bool filterLower(std::vector<SlotRange> &ranges);
    bool filterUpper(std::vector<SlotRange> &ranges);
    // Looks at the deadline on every DeadlineStride-th call, and on every call
    // with `now`; true, with `stopped` set, from the first look that finds it
    // passed.
    bool late(bool now = false);

    const SearchDeadline *deadline = nullptr;
    bool stopped = false;
    uint32_t calls = 0;

    std::vector<uint32_t> byLo, byHi;    // range indices sorted by lo, by hi
    std::vector<int32_t> loRank, hiRank; // bound index of lo and of hi + 1
    std::vector<int64_t> bounds;         // distinct lo and hi + 1, with sentinels
    std::vector<int32_t> tree, hall;
    std::vector<int64_t> diff;
};

// The most overloaded interval of the ranges (the most ranges beyond its slot
// count, then the shortest, then the earliest); count 0 when every interval
// has room. For the reason of a failure; O(n log n). With a deadline it stops
// as findMostOverloaded() does, with count 0.
SlotOverload findOverload(const std::vector<SlotRange> &ranges,
                          const SearchDeadline *deadline = nullptr);

} // namespace vivivu
