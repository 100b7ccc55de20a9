#pragma once

// Conflict-directed repair over whole instances. Instances wait in a queue,
// tightest ranges first; each in turn takes its cheapest placement, where a
// slot already taken at a port costs the current weight of the instance that
// holds it. The holders of the slots it takes are ejected: their weight grows
// by one and they queue again. The search ends with a plan when the queue is
// empty, or gives up at the step or time limit.

#include "search/hopplacement.h"
#include "search/searchmodel.h"
#include "search/tiebreakrandom.h"

#include <cstdint>
#include <vector>

namespace vivivu {

struct SearchLimits
{
    uint64_t steps = 0; // placements
    double seconds = 0;
};

struct SearchOutcome
{
    bool planned = false;
    bool outOfTime = false; // the time limit ended it, not the step limit
    uint64_t steps = 0;
    uint64_t ejections = 0;
    std::vector<uint32_t> unplaced; // instances without slots when it gave up, in order
    uint32_t mostContestedPort = 0;
    uint64_t mostContestedEjections = 0;
};

class RepairSearch
{
public:
    explicit RepairSearch(const SearchModel &model);

    // Fills slots[hop] for every hop when it finds a plan.
    SearchOutcome run(const SearchLimits &limits, std::vector<int32_t> &slots);

private:
    // The holder of a slot of the hop's range at the hop's port.
    int32_t &holderAt(uint32_t hop, int32_t slot)
    {
        return holder[holderOffset[hop] + size_t(slot - m.range[hop].lo)];
    }
    void indexHolders();
    bool place(uint32_t instance, std::vector<int32_t> &slots, SearchOutcome &outcome);
    void eject(uint32_t instance, const std::vector<int32_t> &slots, SearchOutcome &outcome);
    void enqueue(uint32_t instance);

    const SearchModel &m;
    // The instance holding each slot (-1: free) of each port, over the slots
    // that the ranges of the port's hops cover, and where each hop's range
    // begins in it. Ranges no longer change during the search.
    std::vector<int32_t> holder;
    std::vector<size_t> holderOffset;
    std::vector<uint64_t> weight;
    std::vector<uint32_t> tightness;
    std::vector<uint64_t> ejectionsAt; // per port
    // A binary heap of (tightness, instance); the smallest on top.
    std::vector<std::pair<uint32_t, uint32_t>> queue;
    HopPlacement placement;
    std::vector<uint64_t> cost;
    TieBreakRandom random;
};

} // namespace vivivu
