#pragma once

// The slot length an imported network is planned with when the user leaves it
// to the importer: the smallest whole number of microseconds that divides every
// period and holds the largest frame, with its Ethernet overhead, at the
// slowest link's speed.

#include "core/ttrecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

struct SlotLengthChoice
{
    int64_t us = SlotLength;
    std::string reason;
    bool holdsLargestFrame = true; // false: the warning of a slot too short for a frame
};

// `periodsUs` are positive; `slowestMbps` 0 when no link gives a speed.
SlotLengthChoice chooseSlotLength(const std::vector<int64_t> &periodsUs,
                                  int64_t largestFrameBytes,
                                  int64_t slowestMbps);

} // namespace vivivu
