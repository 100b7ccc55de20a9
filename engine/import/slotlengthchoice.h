#pragma once

// The slot length an imported network is planned with when the user leaves it
// to the importer: the smallest whole number of microseconds that divides every
// period and holds the largest frame, with its Ethernet overhead, at the
// slowest link's speed.

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

// Preamble, header, VLAN tag, checksum and inter-frame gap of a frame on the wire.
inline constexpr int64_t EthernetOverheadBytes = 42;
inline constexpr int64_t DefaultSlotLengthUs = 200;
inline constexpr int64_t LargestSlotLengthUs = 1000000;

struct SlotLengthChoice
{
    int64_t us = DefaultSlotLengthUs;
    std::string reason;
    bool holdsLargestFrame = true; // false: the warning of a slot too short for a frame
};

// `periodsUs` are positive; `slowestMbps` 0 when no link gives a speed.
SlotLengthChoice chooseSlotLength(const std::vector<int64_t> &periodsUs,
                                  int64_t largestFrameBytes,
                                  int64_t slowestMbps);

} // namespace vivivu
