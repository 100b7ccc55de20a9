#pragma once

// What a gate control list needs of the network beyond the plan: the nodes'
// names and kinds and each transmitting port's link rate, read from the input
// file the plan was made from.

#include "io/inputxml.h"
#include "schedule/portschedule.h"

#include <cstdint>
#include <map>
#include <utility>

namespace vivivu {

struct GclNetwork
{
    ScheduleNames names;
    // (node identifier, port) -> the rate of the link it sends on, in Mbit/s;
    // 0 where the input gives none.
    std::map<std::pair<int32_t, int32_t>, int64_t> bandwidthMbps;
};

// Reads the names as the schedules do; each link gives its rate to the port at
// either end, the first link at a port winning.
GclNetwork gclNetworkOf(const InputFileTexts &input);

} // namespace vivivu
