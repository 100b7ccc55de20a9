#pragma once

// The conflict degree of a port: twice the number of neighbouring windows that
// overlap once the windows are sorted by their start.

#include "core/ttrecords.h"

#include <cstdint>
#include <vector>

namespace vivivu {

// Sorts by start (stable, so equal starts keep their order) and counts the
// positions where a window starts no later than its predecessor ends. The
// argument is used as scratch space.
uint32_t countOverlaps(std::vector<SlotWindow> &windows);

} // namespace vivivu
