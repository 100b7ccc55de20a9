/*
 * Finds the interval that holds the most intervals beyond its length by sweeping over the right
 * ends in rising order. A segment tree keeps one value per distinct left end, raised for each
 * added interval that this start can contain. Once the intervals sharing an end are in, one query
 * over the starts within the length limit gives the best partner for that end. A deadline that
 * passes on the way discards the partial answer.
 */
#include "search/overloadfinder.h"

#include <algorithm>

namespace vivivu {

namespace {

// Range add and range maximum over the candidate first slots, each holding
// (intervals inside so far) + first; ties go to the later candidate, which
// gives the shorter interval.
class StartTree
{
public:
    // Needs at least one start, since size - 1 would wrap on an empty list. Node 1 is the root and
    // node n has the children 2n and 2n + 1.
    explicit StartTree(const std::vector<int64_t> &starts)
        : size(starts.size())
        , best(4 * size)
        , at(4 * size)
        , pending(4 * size, 0)
    {
        build(1, 0, size - 1, starts);
    }

    void add(size_t from, size_t to) { add(1, 0, size - 1, from, to); }

    // The largest value over [from, to] and the last index holding it.
    std::pair<int64_t, size_t> max(size_t from, size_t to) { return max(1, 0, size - 1, from, to); }

private:
    void build(size_t node, size_t l, size_t r, const std::vector<int64_t> &starts)
    {
        if (l == r) {
            best[node] = starts[l];
            at[node] = l;
            return;
        }
        const size_t mid = (l + r) / 2;
        build(2 * node, l, mid, starts);
        build(2 * node + 1, mid + 1, r, starts);
        pull(node);
    }

    // An increment stays in pending at the node it covered and is not pushed to the children, so
    // it is added again whenever best is recomputed from them.
    void pull(size_t node)
    {
        const size_t left = 2 * node, right = 2 * node + 1;
        const bool takeRight = best[right] >= best[left];
        best[node] = (takeRight ? best[right] : best[left]) + pending[node];
        at[node] = takeRight ? at[right] : at[left];
    }

    void add(size_t node, size_t l, size_t r, size_t from, size_t to)
    {
        if (to < l || r < from)
            return;
        if (from <= l && r <= to) {
            ++best[node];
            ++pending[node];
            return;
        }
        const size_t mid = (l + r) / 2;
        add(2 * node, l, mid, from, to);
        add(2 * node + 1, mid + 1, r, from, to);
        pull(node);
    }

    std::pair<int64_t, size_t> max(size_t node, size_t l, size_t r, size_t from, size_t to)
    {
        // A covered node's best includes its own pending but not its ancestors'; each ancestor
        // adds its share as the recursion returns.
        if (from <= l && r <= to)
            return {best[node], at[node]};
        const size_t mid = (l + r) / 2;
        std::pair<int64_t, size_t> result{std::numeric_limits<int64_t>::min(), 0};
        if (from <= mid)
            result = max(2 * node, l, mid, from, to);
        if (to > mid) {
            const std::pair<int64_t, size_t> right = max(2 * node + 1, mid + 1, r, from, to);
            if (right.first >= result.first)
                result = right;
        }
        result.first += pending[node];
        return result;
    }

    size_t size;
    std::vector<int64_t> best;
    std::vector<size_t> at;
    std::vector<int64_t> pending;
};

} // namespace

IntervalOverload findMostOverloaded(const std::vector<SlotInterval> &intervals,
                                    int64_t maxLength,
                                    const SearchDeadline *deadline)
{
    IntervalOverload result;
    if (intervals.empty() || maxLength < 1)
        return result;
    // Fewer intervals take well under a millisecond.
    if (intervals.size() < DeadlineStride)
        deadline = nullptr;
    std::vector<int64_t> starts;
    starts.reserve(intervals.size());
    for (const SlotInterval &i : intervals)
        starts.push_back(i.lo);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    if (deadline && deadline->passed())
        return {};
    std::vector<SlotInterval> byHi = intervals;
    std::sort(byHi.begin(), byHi.end(), [](const SlotInterval &a, const SlotInterval &b) {
        return a.hi < b.hi;
    });
    if (deadline && deadline->passed())
        return {};

    // After the intervals ending at or before `last` are added, candidate
    // `first` holds (intervals inside [first, last]) + first, so the margin of
    // [first, last] is that value - last - 1.
    StartTree tree(starts);
    int64_t bestExcess = 0;
    for (size_t k = 0; k < byHi.size(); ++k) {
        if (deadline && (k + 1) % DeadlineStride == 0 && deadline->passed())
            return {};
        const size_t lo
            = size_t(std::lower_bound(starts.begin(), starts.end(), byHi[k].lo) - starts.begin());
        // Every start up to the interval's own lo can contain it, so all of them gain one; the
        // sweep order takes care of the end.
        tree.add(0, lo);
        if (k + 1 < byHi.size() && byHi[k + 1].hi == byHi[k].hi)
            continue;
        const int64_t last = byHi[k].hi;
        // Candidates: first <= last and last - first + 1 <= maxLength.
        const auto end = std::upper_bound(starts.begin(), starts.end(), last);
        if (end == starts.begin())
            continue;
        const int64_t reach = maxLength - 1;
        // Guards the subtraction against overflow. With the default maxLength the limit works out
        // as -2, so a last of -3 takes the minimum instead.
        const int64_t earliest = last < std::numeric_limits<int64_t>::min() + reach
                                     ? std::numeric_limits<int64_t>::min()
                                     : last - reach;
        const auto begin = std::lower_bound(starts.begin(), end, earliest);
        if (begin == end)
            continue;
        const auto [value, index]
            = tree.max(size_t(begin - starts.begin()), size_t(end - starts.begin()) - 1);
        const int64_t first = starts[index];
        // For [1,2], [1,2] and [2,2], start 1 holds 3 + 1 = 4 and start 2 holds 1 + 2 = 3. At last
        // = 2 the query gives 4, so the excess is 4 - 2 - 1 = 1 with length 2 and count 3.
        const int64_t excess = value - last - 1;
        const int64_t length = last - first + 1;
        // bestExcess starts at 0, so an exactly full interval is not reported. A full tie keeps
        // the earlier find, which has the smaller end.
        if (excess > bestExcess
            || (excess == bestExcess && excess > 0 && length < result.last - result.first + 1)) {
            bestExcess = excess;
            result = {first, last, uint64_t(excess + length)};
        }
    }
    return result;
}

} // namespace vivivu
