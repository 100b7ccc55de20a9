#pragma once

// The slot assignment of a planning run in the form the search planner works
// on: one slot variable per distinct transmit hop (node, outport) of each
// instance, the range of slots it may still take, the gaps its paths put
// between hops, and the hops that share each port. Built from the instance
// list as read; the search narrows the ranges and fixes the slots, and the
// slots go back into the instances' windows at the end.

#include "core/slotcycle.h"
#include "core/ttrecords.h"
#include "search/alldifferentbounds.h"
#include "search/searchdeadline.h"

#include <cstdint>
#include <vector>

namespace vivivu {

// minGap <= slot(to) - slot(from) <= maxGap.
struct HopGap
{
    uint32_t from = 0;
    uint32_t to = 0;
    int32_t minGap = 0;
    int32_t maxGap = 0;
};

struct SearchPort
{
    uint16_t nodeID = 0;
    uint16_t outport = 0;
};

struct SearchModel
{
    int32_t maxSlot = 0;
    int32_t bufferBound = 0;
    // The plan repeats in this cycle: two hops of one port must not transmit
    // at the same moment of successive cycles.
    SlotCycle cycle;

    // Hops of instance i: hopBegin[i] .. hopBegin[i + 1] - 1, in order of first
    // appearance (paths in order, in each the talker, then the bridges). An
    // instance has one hop per port it transmits through.
    std::vector<uint32_t> hopBegin;
    std::vector<uint32_t> hopInstance;
    std::vector<uint32_t> hopPort;
    // The slots each hop may still take: at first 0 .. maxSlot within every
    // window its paths give it, and for a last bridge within the listener's.
    std::vector<SlotRange> range;

    // Gaps of instance i: gapBegin[i] .. gapBegin[i + 1] - 1. One of 1 .. B
    // slots from each hop of a path to the next, and one of 0 slots between
    // the last bridges of paths that end at the same listener inport.
    std::vector<uint32_t> gapBegin;
    std::vector<HopGap> gaps;
    // Whether the instance's gaps form a forest: 1 .. B slots each, from an
    // earlier hop to a later one, at most one into each hop.
    std::vector<uint8_t> forest;
    // In a forest, the hop before each hop; -1 for a root and in other instances.
    std::vector<int32_t> parent;

    std::vector<SearchPort> ports;
    // Hops at port p: portHops[portBegin[p]] .. portHops[portBegin[p + 1] - 1],
    // in instance order.
    std::vector<uint32_t> portBegin;
    std::vector<uint32_t> portHops;

    // The hop of every transmit occurrence: instances, paths, then the talker
    // and the bridges, in order.
    std::vector<uint32_t> occurrence;

    size_t instanceCount() const { return hopBegin.size() - 1; }
    size_t hopCount() const { return hopPort.size(); }
    uint32_t width(uint32_t hop) const
    {
        return uint32_t(int64_t(range[hop].hi) - range[hop].lo + 1);
    }
};

// With a deadline it looks at it every few thousand instances and stops once
// it has passed, leaving the model unfinished: fewer instances than given
// (instanceCount() tells), the hops not grouped by port.
SearchModel buildSearchModel(const std::vector<TTStreamInstance> &instances,
                             int32_t maxSlot,
                             uint16_t bufferBound,
                             SlotCycle cycle = {},
                             const SearchDeadline *deadline = nullptr);

// Sets every window to the single slot of its hop (the listener's to its last
// bridge's), so that the final slots derived from the windows are exactly the
// given ones.
void fixWindows(const SearchModel &model,
                const std::vector<int32_t> &slots,
                std::vector<TTStreamInstance> &instances);

} // namespace vivivu
