#pragma once

// What a slot length means for the flows of a network that it does not refuse:
// a period that is not a whole number of slots makes the flow's instances
// drift against its period, and a frame longer than a slot at a link's
// bandwidth does not fit the slot it is planned in. Both are warned of, once
// per flow, and the network is planned as it is.

#include "core/ttrecords.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vivivu {

class TTPreprocessor;

// The warnings of the flows read, one line each, in flow order: the period's
// first, then the frame's (naming the first link of the flow's paths where
// the frame does not fit; links of bandwidth 0 are not checked).
std::vector<std::string> slotLengthWarnings(const TTPreprocessor &pre);

// The first `lines` of the warnings (all of them when `lines` is 0), then a
// line that says how many more there are.
std::vector<std::string> firstSlotWarnings(const std::vector<std::string> &warnings, size_t lines);

} // namespace vivivu
