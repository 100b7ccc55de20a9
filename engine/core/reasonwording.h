#pragma once

// The one wording of instances, nodes and ports in the reasons a user reads,
// shared by both planners and the plan check: "flow 3 seq 1", "node 12 port 1"
// (a transmitting port), "node 7 inport 2" (a receiving port).

#include "core/ttrecords.h"

#include <cstdint>
#include <string>

namespace vivivu {

std::string instanceName(const TTStreamInstance &instance);
std::string portName(uint16_t node, uint16_t outport);
std::string inportName(uint16_t node, uint16_t inport);

} // namespace vivivu
