#pragma once

// Window revision after a port was resolved, and the final slots of a plan.

#include "core/ttrecords.h"

#include <cstdint>
#include <vector>

namespace vivivu {

// Narrows the other hops of every path of the instance that passes (node,
// outport) so that they stay reachable from the slot just fixed there: a frame
// spends at least one and at most B slots per hop.
void reviseWindows(TTStreamInstance &instance, uint16_t node, uint16_t outport, uint16_t B);

// Turns the windows into one transmit and receive slot per hop: every hop
// transmits at its window's start and receives in the previous hop's slot.
void finalizeSlots(std::vector<TTStreamInstance> &instances);

} // namespace vivivu
