#pragma once

// Conflict-directed repair over whole instances. Instances wait in a queue,
// tightest ranges first; each in turn takes its cheapest placement, where a
// slot already taken at a port costs the current weight of the instance that
// holds it. The holders of the slots it takes are ejected: their weight grows
// by one and they queue again. The search ends with a plan when the queue is
// empty, or gives up at the step or time limit.
//
// A slot is held by its position in the repeating cycle: a slot that meets a
// held one in some later cycle is taken as well, so the plan the search ends
// with has no two hops of one port transmitting at the same moment of any
// cycle.
//
// A search may start from an earlier plan: the instances that keep their
// slots hold them from the start with a weight far above any other, so the
// others are placed around them and eject one only when nothing else is left.

#include "search/hopplacement.h"
#include "search/portholders.h"
#include "search/searchdeadline.h"
#include "search/searchmodel.h"
#include "search/tiebreakrandom.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vivivu {

// Placements between two progress reports.
constexpr uint64_t ProgressStride = 1024;

struct SearchLimits
{
    uint64_t steps = 0; // placements
    double seconds = 0;
    // The end of the search phase, looked at before every placement and
    // while a placement weighs many slots.
    const SearchDeadline *deadline = nullptr;
    // Told the placements so far: before the first and after every
    // ProgressStride of them.
    std::function<void(uint64_t placements)> progress;
};

struct SearchOutcome
{
    bool planned = false;
    bool outOfTime = false; // the deadline ended it, not the step limit
    // An instance for which the placement found no slots within its bound
    // (paths that meet again, searched depth first); -1 when none.
    int64_t unplaceable = -1;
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

    // Fills slots[hop] for every hop when it finds a plan. With `kept`, the
    // instances marked there start in the slots `slots` holds for them
    // (each that meets the slots of one before it starts unplaced instead),
    // and the marks end as those that are still in them.
    SearchOutcome run(const SearchLimits &limits,
                      std::vector<int32_t> &slots,
                      std::vector<uint8_t> *kept = nullptr);

private:
    // Holds the slots of the kept instances that fit beside each other.
    void startFrom(std::vector<uint8_t> &kept, const std::vector<int32_t> &slots);
    // False when the instance has no placement, or when the deadline passed
    // while its slots were weighed; the held slots are then as they were.
    bool place(uint32_t instance,
               std::vector<int32_t> &slots,
               SearchOutcome &outcome,
               const SearchDeadline *deadline);
    void eject(uint32_t instance, const std::vector<int32_t> &slots, SearchOutcome &outcome);
    void enqueue(uint32_t instance);

    const SearchModel &m;
    PortHolders holders;
    // The marks of the instances still in the slots they kept; null: none kept.
    std::vector<uint8_t> *keeping = nullptr;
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
