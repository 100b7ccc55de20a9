#pragma once

// The final check of a plan before it is written: one slot per shared hop of an
// instance, no two instances in one slot of one port, every slot within its
// window (as the intermediate file gave it) and within the slot table, every
// bridge transmitting after it receives, and no two instances of one port
// transmitting at the same moment of successive cycles.

#include "core/failurerecord.h"
#include "core/slotcycle.h"
#include "core/ttrecords.h"

#include <string>
#include <vector>

namespace vivivu {

// `planned` holds the final slots, `asRead` the same instances with the windows
// of the intermediate file. Returns an empty text when the plan obeys every
// rule, otherwise the first violation found (rules in the order above), and
// then fills `failure`, when given, with the same as a record.
std::string checkPlan(const std::vector<TTStreamInstance> &planned,
                      const std::vector<TTStreamInstance> &asRead,
                      int32_t maxSlot,
                      const SlotCycle &cycle,
                      FailureRecord *failure = nullptr);

} // namespace vivivu
