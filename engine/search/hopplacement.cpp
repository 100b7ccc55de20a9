#include "search/hopplacement.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace vivivu {

namespace {

// Depth-first search visits at most this many nodes per placement, and looks
// at the deadline every DeadlineLook of them (a node weighs a hop's slots).
constexpr uint64_t NodeBound = 100000;
constexpr uint64_t DeadlineLook = 1024;

// The slots the hop may take given the slot of the hop before it.
SlotRange afterParent(const SearchModel &m, uint32_t hop, int32_t parentSlot)
{
    const SlotRange r = m.range[hop];
    return {int32_t(std::max<int64_t>(r.lo, int64_t(parentSlot) + 1)),
            int32_t(std::min<int64_t>(r.hi, int64_t(parentSlot) + m.bufferBound))};
}

} // namespace

const std::vector<uint32_t> &HopPlacement::layout(const SearchModel &model, uint32_t instance)
{
    first = model.hopBegin[instance];
    costBegin.assign(1, 0);
    for (uint32_t hop = first; hop < model.hopBegin[instance + 1]; ++hop)
        costBegin.push_back(costBegin.back() + model.width(hop));
    return costBegin;
}

bool HopPlacement::place(const SearchModel &model,
                         uint32_t instance,
                         std::vector<uint64_t> &cost,
                         TieBreakRandom &random,
                         std::vector<int32_t> &slots,
                         const SearchDeadline *deadline)
{
    return model.forest[instance]
               ? placeForest(model, instance, cost, random, slots)
               : placeByBranchAndBound(model, instance, cost, random, slots, deadline);
}

// cost[hop] becomes, for each slot, the cheapest cost of the hop and everything
// after it in that slot. A hop comes after the hop before it, so running from
// the last hop to the first folds every subtree before its root is used.
bool HopPlacement::placeForest(const SearchModel &model,
                               uint32_t instance,
                               std::vector<uint64_t> &cost,
                               TieBreakRandom &random,
                               std::vector<int32_t> &slots)
{
    const uint32_t end = model.hopBegin[instance + 1];
    for (uint32_t hop = end; hop-- > first;) {
        if (model.parent[hop] >= 0)
            foldIntoParent(model, hop, cost);
    }
    for (uint32_t hop = first; hop < end; ++hop) {
        const int32_t parent = model.parent[hop];
        const SlotRange allowed
            = parent < 0 ? model.range[hop] : afterParent(model, hop, slots[size_t(parent)]);
        const uint64_t *f = cost.data() + costBegin[hop - first];
        const int32_t lo = model.range[hop].lo;
        uint64_t best = Unreachable;
        uint32_t ties = 0;
        for (int64_t s = allowed.lo; s <= allowed.hi; ++s) {
            const uint64_t c = f[s - lo];
            if (c < best) {
                best = c;
                slots[hop] = int32_t(s);
                ties = 1;
            } else if (c == best && best < Unreachable && random.oneIn(++ties)) {
                slots[hop] = int32_t(s);
            }
        }
        if (best >= Unreachable)
            return false;
    }
    return true;
}

// Adds to the parent's cost in slot s the cheapest cost of the hop in the slots
// s + 1 .. s + B, a window that only moves up: a queue of candidate slots in
// rising order of cost gives each window's minimum.
void HopPlacement::foldIntoParent(const SearchModel &model,
                                  uint32_t hop,
                                  std::vector<uint64_t> &cost)
{
    const uint32_t parent = uint32_t(model.parent[hop]);
    const SlotRange child = model.range[hop];
    const SlotRange range = model.range[parent];
    const uint64_t *f = cost.data() + costBegin[hop - first];
    uint64_t *g = cost.data() + costBegin[parent - first];
    window.clear();
    size_t head = 0;
    int64_t next = child.lo;
    for (int64_t s = range.lo; s <= range.hi; ++s) {
        const SlotRange reach = afterParent(model, hop, int32_t(s));
        for (; next <= reach.hi; ++next) {
            while (window.size() > head && f[window.back() - child.lo] >= f[next - child.lo])
                window.pop_back();
            window.push_back(int32_t(next));
        }
        while (head < window.size() && window[head] < reach.lo)
            ++head;
        const uint64_t below = head < window.size() ? f[window[head] - child.lo] : Unreachable;
        g[s - range.lo] = std::min(Unreachable, g[s - range.lo] + below);
    }
}

bool HopPlacement::placeByBranchAndBound(const SearchModel &model,
                                         uint32_t instance,
                                         const std::vector<uint64_t> &cost,
                                         TieBreakRandom &random,
                                         std::vector<int32_t> &slots,
                                         const SearchDeadline *deadline)
{
    const uint32_t end = model.hopBegin[instance + 1];
    const uint32_t firstGap = model.gapBegin[instance];
    const uint32_t endGap = model.gapBegin[instance + 1];
    std::vector<int32_t> current(end - first);
    std::vector<int32_t> best;
    uint64_t bestCost = Unreachable;
    uint64_t nodes = 0;

    // The slots of `hop` that keep every gap to the hops placed before it.
    const auto allowed = [&](uint32_t hop) {
        int64_t lo = model.range[hop].lo, hi = model.range[hop].hi;
        for (uint32_t g = firstGap; g < endGap; ++g) {
            const HopGap &gap = model.gaps[g];
            if (gap.to == hop && gap.from < hop) {
                lo = std::max<int64_t>(lo, int64_t(current[gap.from - first]) + gap.minGap);
                hi = std::min<int64_t>(hi, int64_t(current[gap.from - first]) + gap.maxGap);
            } else if (gap.from == hop && gap.to < hop) {
                lo = std::max<int64_t>(lo, int64_t(current[gap.to - first]) - gap.maxGap);
                hi = std::min<int64_t>(hi, int64_t(current[gap.to - first]) - gap.minGap);
            }
        }
        return SlotRange{int32_t(lo), int32_t(hi)};
    };

    const std::function<void(uint32_t, uint64_t)> visit = [&](uint32_t hop, uint64_t spent) {
        if (spent >= bestCost || ++nodes > NodeBound)
            return;
        if (deadline && nodes % DeadlineLook == 0 && deadline->passed()) {
            nodes = NodeBound;
            return;
        }
        if (hop == end) {
            bestCost = spent;
            best = current;
            return;
        }
        const SlotRange r = allowed(hop);
        const uint64_t *f = cost.data() + costBegin[hop - first];
        std::vector<std::tuple<uint64_t, uint64_t, int32_t>> candidates; // cost, tie, slot
        for (int64_t s = r.lo; s <= r.hi; ++s)
            candidates.emplace_back(f[s - model.range[hop].lo], random.next(), int32_t(s));
        std::sort(candidates.begin(), candidates.end());
        for (const auto &[c, tie, s] : candidates) {
            current[hop - first] = s;
            visit(hop + 1, spent + c);
        }
    };
    visit(first, 0);
    if (best.empty())
        return false;
    std::copy(best.begin(), best.end(), slots.begin() + first);
    return true;
}

} // namespace vivivu
