/*
 * Answers repeated queries for the next later hop that can affect the one being served. The
 * constructor sorts all windows into a merge tree by end, with a minimum tree over starts in each
 * node, and files the empty windows separately by start. next() asks both structures and returns
 * the smaller position. Queries read only these tables, so a change to the windows after
 * construction goes unnoticed.
 */
#include "plan/lookahead.h"

#include <algorithm>
#include <limits>

namespace vivivu {

namespace {

// A minimum tree over m values: t[m .. 2m - 1] are the values, t[i] the
// minimum of t[2i] and t[2i + 1] below m.
void buildMinTree(int32_t *t, size_t m)
{
    // Runs from m - 1 down to 1, so both children are final before their parent. With m = 1
    // nothing runs, because t[1] is already the value itself.
    for (size_t i = m; i-- > 1;)
        t[i] = std::min(t[2 * i], t[2 * i + 1]);
}

// The minimum of the values [a, b), a < b.
int32_t rangeMin(const int32_t *t, size_t m, size_t a, size_t b)
{
    int32_t result = std::numeric_limits<int32_t>::max();
    // Climbs from the leaves, taking a node only where its parent would reach outside the range.
    // With m = 4 and [1, 4), a = 5 takes t[5], then a = 3 takes t[3], which covers the last two
    // values.
    for (a += m, b += m; a < b; a /= 2, b /= 2) {
        if (a & 1)
            result = std::min(result, t[a++]);
        if (b & 1)
            result = std::min(result, t[--b]);
    }
    return result;
}

// The first index at or after `from` whose value is below `bound`; m when none.
size_t firstBelow(const int32_t *t, size_t m, size_t from, int64_t bound)
{
    // Testing the whole rest first guarantees that the bisection below has an answer to find.
    if (from >= m || rangeMin(t, m, from, m) >= bound)
        return m;
    size_t lo = from, hi = m - 1; // the answer lies in [lo, hi]
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        // Measuring from `from` rather than `lo` changes nothing, since the values before lo are
        // known not to be below the bound. For 7, 3, 5, 2 and bound 4, hi drops to 1, lo rises to
        // 1, and 1 is returned.
        if (rangeMin(t, m, from, mid + 1) < bound)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

} // namespace

LookAheadIndex::LookAheadIndex(const std::vector<SlotWindow> &windows)
    : windows(windows)
    , count(windows.size())
{
    if (count > 0) {
        // A node of m windows has children of at most (m + 1) / 2.
        size_t levels = 1;
        // Five windows shrink as 5, 3, 2, 1, which gives four levels.
        for (size_t m = count; m > 1; m = (m + 1) / 2)
            ++levels;
        ends.assign(levels, std::vector<int32_t>(count));
        // The node over [l, r] owns entries 2l to 2r + 1, so nodes of one depth never overlap.
        minStart.assign(levels, std::vector<int32_t>(2 * count));
        build(1, 0, 0, count - 1);
    }

    for (uint32_t k = 0; k < count; ++k) {
        if (windows[k].end < windows[k].start)
            emptyAt.push_back(k);
    }
    // Stability keeps positions ascending among equal starts, and firstEmpty() bisects on that
    // order.
    std::stable_sort(emptyAt.begin(), emptyAt.end(), [&](uint32_t a, uint32_t b) {
        return windows[a].start < windows[b].start;
    });
    emptyMinEnd.resize(2 * emptyAt.size());
    for (size_t i = 0; i < emptyAt.size();) {
        size_t j = i;
        while (j < emptyAt.size() && windows[emptyAt[j]].start == windows[emptyAt[i]].start)
            ++j;
        const size_t m = j - i;
        int32_t *t = emptyMinEnd.data() + 2 * i;
        for (size_t k = 0; k < m; ++k)
            t[m + k] = windows[emptyAt[i + k]].end;
        buildMinTree(t, m);
        emptyGroups.push_back({windows[emptyAt[i]].start, i, m});
        i = j;
    }
}

void LookAheadIndex::build(size_t node, size_t depth, size_t l, size_t r)
{
    std::vector<int32_t> &e = ends[depth];
    int32_t *t = minStart[depth].data() + 2 * l;
    const size_t m = r - l + 1;
    if (m == 1) {
        e[l] = windows[l].end;
        t[1] = windows[l].start;
        return;
    }
    const size_t mid = (l + r) / 2;
    build(2 * node, depth + 1, l, mid);
    build(2 * node + 1, depth + 1, mid + 1, r);

    // Merge the children's windows by end, starts alongside.
    const std::vector<int32_t> &below = ends[depth + 1];
    const int32_t *left = minStart[depth + 1].data() + 2 * l;
    const int32_t *right = minStart[depth + 1].data() + 2 * (mid + 1);
    const size_t mLeft = mid - l + 1, mRight = r - mid;
    size_t i = 0, j = 0;
    for (size_t k = 0; k < m; ++k) {
        // Takes the smaller end from two sorted halves; a used-up half always yields to the other.
        const bool fromLeft = j == mRight || (i < mLeft && below[l + i] <= below[mid + 1 + j]);
        if (fromLeft) {
            e[l + k] = below[l + i];
            t[m + k] = left[mLeft + i++];
        } else {
            e[l + k] = below[mid + 1 + j];
            t[m + k] = right[mRight + j++];
        }
    }
    buildMinTree(t, m);
}

bool LookAheadIndex::nodeHas(size_t depth, size_t l, size_t r, const SlotWindow &h) const
{
    const size_t m = r - l + 1;
    const int32_t *e = ends[depth].data() + l;
    // [from, to) are the windows whose end lies in [h.start, h.end). For ends 3, 5, 7, 9 and h =
    // 5..9 that is indices 1 and 2. An empty h gives no range.
    const size_t from = size_t(std::lower_bound(e, e + m, h.start) - e);
    const size_t to = size_t(std::lower_bound(e, e + m, h.end) - e);
    if (from >= to)
        return false;
    return rangeMin(minStart[depth].data() + 2 * l, m, from, to) <= h.start;
}

int64_t LookAheadIndex::firstInTree(
    size_t node, size_t depth, size_t l, size_t r, size_t from, const SlotWindow &h) const
{
    // nodeHas() also counts windows before `from`, so a yes for an inner node is only a hint and
    // the search may still come back with -1. At a leaf it is exact.
    if (r < from || !nodeHas(depth, l, r, h))
        return -1;
    if (l == r)
        return int64_t(l);
    const size_t mid = (l + r) / 2;
    const int64_t left = firstInTree(2 * node, depth + 1, l, mid, from, h);
    return left >= 0 ? left : firstInTree(2 * node + 1, depth + 1, mid + 1, r, from, h);
}

int64_t LookAheadIndex::firstEmpty(size_t from, const SlotWindow &h) const
{
    const auto group = std::lower_bound(emptyGroups.begin(),
                                        emptyGroups.end(),
                                        h.start,
                                        [](const EmptyGroup &g, int32_t s) { return g.start < s; });
    if (group == emptyGroups.end() || group->start != h.start)
        return -1;
    const uint32_t *at = emptyAt.data() + group->begin;
    const size_t i = size_t(std::lower_bound(at, at + group->size, from) - at);
    // When no position of the group is left, i equals the size and firstBelow() returns the size
    // as well.
    const size_t found = firstBelow(emptyMinEnd.data() + 2 * group->begin, group->size, i, h.end);
    return found < group->size ? int64_t(at[found]) : -1;
}

int64_t LookAheadIndex::next(size_t from, const SlotWindow &h) const
{
    // Also catches an empty list, for which count - 1 would wrap around.
    if (from >= count)
        return -1;
    const int64_t inTree = firstInTree(1, 0, 0, count - 1, from, h);
    const int64_t empty = firstEmpty(from, h);
    // -1 has to be sorted out before the minimum, which would otherwise prefer it to a real
    // position.
    if (inTree < 0)
        return empty;
    return empty < 0 ? inTree : std::min(inTree, empty);
}

} // namespace vivivu
