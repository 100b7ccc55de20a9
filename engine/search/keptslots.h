#pragma once

// The slots an earlier plan gives the instances of a network that are still
// what they were: the same flowID and seq, the same paths (talker, bridges
// and listeners with their ports), and every slot within the instance's
// ranges of the search model and its gaps. A plan of another cycle or slot
// length gives none. Whether they also fit beside each other is for the
// search to find (the repair search's start).

#include "io/outputxml.h"
#include "search/searchmodel.h"

#include <cstdint>
#include <vector>

namespace vivivu {

struct KeptSlots
{
    // Per instance: in the earlier plan (by flowID and seq), and keeping its
    // slots from it.
    std::vector<uint8_t> earlier;
    std::vector<uint8_t> kept;
    // Per hop of a kept instance: its slot in the earlier plan.
    std::vector<int32_t> slots;
    bool cycleChanged = false;
};

KeptSlots keptSlotsOf(const PlanFile &earlier,
                      const std::vector<TTStreamInstance> &instances,
                      const SearchModel &model,
                      uint32_t schedCycle,
                      uint32_t slotLen);

} // namespace vivivu
