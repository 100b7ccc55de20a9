#pragma once

// The cheapest placement of one instance: a slot for each of its hops within
// the hop's range and the instance's gaps, at the least total cost, where the
// caller says what each hop costs in each slot. When the hops form a forest
// (talker, then bridges, branching where multicast paths part) a dynamic
// programme over it finds the cheapest placement exactly, in time linear in
// the slots of the ranges; other shapes (paths that meet again) are searched
// depth first with a bound on the cost and on the nodes visited.

#include "search/searchdeadline.h"
#include "search/searchmodel.h"
#include "search/tiebreakrandom.h"

#include <cstdint>
#include <vector>

namespace vivivu {

class HopPlacement
{
public:
    // A cost no placement reaches: a slot that cannot be taken.
    static constexpr uint64_t Unreachable = UINT64_MAX / 4;

    // Where the costs of each hop of the instance begin in its cost table: the
    // cost of hop h in slot s is entry costBegin[h - first hop] + s - range.lo;
    // the last entry is the size of the table.
    const std::vector<uint32_t> &layout(const SearchModel &model, uint32_t instance);

    // Puts the slots of the cheapest placement into slots[hop] for every hop of
    // the instance, ties broken by `random`. `cost` is laid out by the last
    // call of layout() for this instance and is used up. False when there is
    // no placement (or none within the node bound of the depth-first search).
    // The depth-first search also ends, with the best placement it has seen,
    // once the deadline (if any) passes; it looks every thousand nodes.
    bool place(const SearchModel &model,
               uint32_t instance,
               std::vector<uint64_t> &cost,
               TieBreakRandom &random,
               std::vector<int32_t> &slots,
               const SearchDeadline *deadline = nullptr);

private:
    bool placeForest(const SearchModel &model,
                     uint32_t instance,
                     std::vector<uint64_t> &cost,
                     TieBreakRandom &random,
                     std::vector<int32_t> &slots);
    void foldIntoParent(const SearchModel &model, uint32_t hop, std::vector<uint64_t> &cost);
    bool placeByBranchAndBound(const SearchModel &model,
                               uint32_t instance,
                               const std::vector<uint64_t> &cost,
                               TieBreakRandom &random,
                               std::vector<int32_t> &slots,
                               const SearchDeadline *deadline);

    uint32_t first = 0; // the instance's first hop
    std::vector<uint32_t> costBegin;
    std::vector<int32_t> window; // sliding-window minimum: slots in rising order of cost
};

} // namespace vivivu
