#include "search/alldifferentbounds.h"

#include "search/overloadfinder.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace vivivu {

namespace {

// The links of `tree` and `hall` point along the sorted bounds: upward while
// filtering lower bounds, downward while filtering upper bounds. A chain ends
// where an entry points at itself or beyond.
int32_t pathMax(const std::vector<int32_t> &links, int32_t i)
{
    while (links[size_t(i)] > i)
        i = links[size_t(i)];
    return i;
}

int32_t pathMin(const std::vector<int32_t> &links, int32_t i)
{
    while (links[size_t(i)] < i)
        i = links[size_t(i)];
    return i;
}

// Points every entry on the chain from `start` up to (not including) `end` at `to`.
void pathSet(std::vector<int32_t> &links, int32_t start, int32_t end, int32_t to)
{
    for (int32_t i = start; i != end;) {
        const int32_t next = links[size_t(i)];
        links[size_t(i)] = to;
        i = next;
    }
}

} // namespace

bool AllDifferentBounds::narrow(std::vector<SlotRange> &ranges, const SearchDeadline *until)
{
    // A port of fewer ranges is narrowed in well under a millisecond.
    deadline = ranges.size() >= DeadlineStride ? until : nullptr;
    stopped = false;
    calls = 0;
    if (ranges.size() < 2)
        return true;
    sortBounds(ranges);
    if (late(true))
        return false;
    return filterLower(ranges) && !late(true) && filterUpper(ranges);
}

bool AllDifferentBounds::late(bool now)
{
    if (stopped || !deadline || (!now && ++calls % DeadlineStride != 0))
        return stopped;
    stopped = deadline->passed();
    return stopped;
}

void AllDifferentBounds::sortBounds(const std::vector<SlotRange> &ranges)
{
    const size_t n = ranges.size();
    byLo.resize(n);
    std::iota(byLo.begin(), byLo.end(), 0u);
    byHi = byLo;
    std::sort(byLo.begin(), byLo.end(), [&](uint32_t a, uint32_t b) {
        return ranges[a].lo < ranges[b].lo;
    });
    if (late(true))
        return;
    std::sort(byHi.begin(), byHi.end(), [&](uint32_t a, uint32_t b) {
        return ranges[a].hi < ranges[b].hi;
    });
    loRank.resize(n);
    hiRank.resize(n);

    // Merge the lower bounds and the upper bounds + 1 into one sorted list of
    // distinct values, with a sentinel on each side (64 bits: an upper bound
    // may be the largest slot number).
    int64_t last = int64_t(ranges[byLo[0]].lo) - 2;
    bounds.assign(1, last);
    size_t i = 0, j = 0;
    int64_t lo = ranges[byLo[0]].lo;
    int64_t hiPlus = int64_t(ranges[byHi[0]].hi) + 1;
    for (;;) {
        if (i < n && lo <= hiPlus) {
            if (lo != last)
                bounds.push_back(last = lo);
            loRank[byLo[i]] = int32_t(bounds.size() - 1);
            if (++i < n)
                lo = ranges[byLo[i]].lo;
        } else {
            if (hiPlus != last)
                bounds.push_back(last = hiPlus);
            hiRank[byHi[j]] = int32_t(bounds.size() - 1);
            if (++j == n)
                break;
            hiPlus = int64_t(ranges[byHi[j]].hi) + 1;
        }
    }
    bounds.push_back(last + 2);
    tree.resize(bounds.size());
    diff.resize(bounds.size());
    hall.resize(bounds.size());
}

// Ranges in order of their upper bounds: each one takes the free slot nearest
// its lower bound; a lower bound inside a Hall interval moves past it.
bool AllDifferentBounds::filterLower(std::vector<SlotRange> &ranges)
{
    const int32_t top = int32_t(bounds.size() - 1);
    tree[0] = hall[0] = 0;
    diff[0] = 0;
    for (int32_t k = 1; k <= top; ++k) {
        tree[size_t(k)] = hall[size_t(k)] = k - 1;
        diff[size_t(k)] = bounds[size_t(k)] - bounds[size_t(k - 1)];
    }
    for (const uint32_t r : byHi) {
        if (late())
            return false;
        const int32_t x = loRank[r];
        const int32_t y = hiRank[r];
        int32_t z = pathMax(tree, x + 1);
        const int32_t j = tree[size_t(z)];
        if (--diff[size_t(z)] == 0) {
            tree[size_t(z)] = z + 1;
            z = pathMax(tree, tree[size_t(z)]);
            tree[size_t(z)] = j;
        }
        pathSet(tree, x + 1, z, z);
        const int64_t room = bounds[size_t(z)] - bounds[size_t(y)];
        if (diff[size_t(z)] < room)
            return false;
        if (hall[size_t(x)] > x) {
            const int32_t w = pathMax(hall, hall[size_t(x)]);
            ranges[r].lo = int32_t(bounds[size_t(w)]);
            pathSet(hall, x, w, w);
        }
        if (diff[size_t(z)] == room) {
            pathSet(hall, hall[size_t(y)], j - 1, y);
            hall[size_t(y)] = j - 1;
        }
    }
    return true;
}

// The mirror image: ranges in falling order of their lower bounds.
bool AllDifferentBounds::filterUpper(std::vector<SlotRange> &ranges)
{
    const int32_t top = int32_t(bounds.size() - 1);
    for (int32_t k = 0; k < top; ++k) {
        tree[size_t(k)] = hall[size_t(k)] = k + 1;
        diff[size_t(k)] = bounds[size_t(k + 1)] - bounds[size_t(k)];
    }
    tree[size_t(top)] = hall[size_t(top)] = top;
    diff[size_t(top)] = 0;
    for (auto it = byLo.rbegin(); it != byLo.rend(); ++it) {
        if (late())
            return false;
        const uint32_t r = *it;
        const int32_t x = hiRank[r];
        const int32_t y = loRank[r];
        int32_t z = pathMin(tree, x - 1);
        const int32_t j = tree[size_t(z)];
        if (--diff[size_t(z)] == 0) {
            tree[size_t(z)] = z - 1;
            z = pathMin(tree, tree[size_t(z)]);
            tree[size_t(z)] = j;
        }
        pathSet(tree, x - 1, z, z);
        const int64_t room = bounds[size_t(y)] - bounds[size_t(z)];
        if (diff[size_t(z)] < room)
            return false;
        if (hall[size_t(x)] < x) {
            const int32_t w = pathMin(hall, hall[size_t(x)]);
            ranges[r].hi = int32_t(bounds[size_t(w)] - 1);
            pathSet(hall, x, w, w);
        }
        if (diff[size_t(z)] == room) {
            pathSet(hall, hall[size_t(y)], j + 1, y);
            hall[size_t(y)] = j + 1;
        }
    }
    return true;
}

SlotOverload findOverload(const std::vector<SlotRange> &ranges, const SearchDeadline *deadline)
{
    std::vector<SlotInterval> intervals;
    intervals.reserve(ranges.size());
    for (const SlotRange &r : ranges)
        intervals.push_back({r.lo, r.hi});
    const IntervalOverload found
        = findMostOverloaded(intervals, std::numeric_limits<int64_t>::max(), deadline);
    return {int32_t(found.first), int32_t(found.last), uint32_t(found.count)};
}

} // namespace vivivu
