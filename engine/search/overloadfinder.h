#pragma once

// The most overloaded interval of slots: the interval that more given
// intervals lie inside than it has slots, by the largest margin. A sweep over
// the ends with a segment tree over the starts finds it in O(n log n), so the
// reason of a crowded port costs no more than its propagation.

#include "search/searchdeadline.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace vivivu {

// Both bounds inclusive; 64 bits, since positions on an unrolled cycle run past
// the 32-bit slot numbers.
struct SlotInterval
{
    int64_t lo = 0;
    int64_t hi = 0;
};

struct IntervalOverload
{
    int64_t first = 0;
    int64_t last = -1;
    uint64_t count = 0; // intervals inside [first, last]; 0 when there is no overload
};

// The interval [first, last] of at most `maxLength` slots whose count of
// intervals inside exceeds its length the most; among those the shortest, then
// the earliest. Count 0 when no interval is overloaded. Over a few thousand
// intervals or more it looks at the deadline, if any, after its sorts and
// every few thousand intervals of its sweep, and gives up with count 0 once
// it has passed (the caller looks again).
IntervalOverload findMostOverloaded(const std::vector<SlotInterval> &intervals,
                                    int64_t maxLength = std::numeric_limits<int64_t>::max(),
                                    const SearchDeadline *deadline = nullptr);

} // namespace vivivu
