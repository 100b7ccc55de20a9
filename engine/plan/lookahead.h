#pragma once

// The later hops that the look-ahead rules of conflict resolution look at.
// For the hop being served, with window h, a later hop o of its kind counts
// when it starts with h and ends earlier (o.start = h.start, o.end < h.end), or
// starts earlier and ends inside (o.start < h.start <= o.end < h.end); every
// other later hop has no effect. The index finds the counting hops in list
// order without visiting the others, so serving a port of n hops costs
// O((n + counting hops) log^2 n) instead of n^2.

#include "core/ttrecords.h"

#include <cstdint>
#include <vector>

namespace vivivu {

class LookAheadIndex
{
public:
    explicit LookAheadIndex(const std::vector<SlotWindow> &windows);

    // The first position at or after `from` whose window counts for a hop with
    // the window h; -1 when there is none.
    int64_t next(size_t from, const SlotWindow &h) const;

private:
    // Windows with start <= h.start and h.start <= end < h.end, in list order:
    // a segment tree over the positions; each node holds its windows sorted by
    // end and a minimum tree over their starts in that order.
    bool nodeHas(size_t depth, size_t l, size_t r, const SlotWindow &h) const;
    int64_t firstInTree(
        size_t node, size_t depth, size_t l, size_t r, size_t from, const SlotWindow &h) const;
    void build(size_t node, size_t depth, size_t l, size_t r);

    // Empty windows starting at h.start that end before h.end (they end
    // before h.start, so the tree above cannot hold them): grouped by start,
    // in list order within a group, with a minimum tree over their ends.
    int64_t firstEmpty(size_t from, const SlotWindow &h) const;

    const std::vector<SlotWindow> &windows;
    size_t count;
    std::vector<std::vector<int32_t>> ends;     // per depth: ends, sorted within each node
    std::vector<std::vector<int32_t>> minStart; // per depth: 2m entries per node of m windows

    struct EmptyGroup
    {
        int32_t start;
        size_t begin; // into emptyAt / emptyMinEnd
        size_t size;
    };
    std::vector<EmptyGroup> emptyGroups; // sorted by start
    std::vector<uint32_t> emptyAt;       // positions, ascending within a group
    std::vector<int32_t> emptyMinEnd;    // 2 * size entries per group
};

} // namespace vivivu
