#pragma once

// The reader of TSNsched's JSON input: devices (hosts), switches with ports
// whose connectsTo names the node at the other end, and flows, unicast or
// publish-subscribe, over the hops the file gives or, without them, routed on
// shortest paths (ties to the node earlier in the file). Each time comes in
// the unit of its …Unit field (µs when absent), port speeds in that of
// portSpeedUnit (byte/µs when absent); a flow's missing value is taken from
// its source device's default… field.

#include "import/importednetwork.h"
#include "import/importreport.h"

#include <string>

namespace vivivu {

// Returns 0, or -1 with `reason` naming the file, JSON path and field.
int readTsnschedJson(const std::string &fileName,
                     const std::string &text,
                     ImportedNetwork &network,
                     ImportReport &report,
                     std::string &reason);

} // namespace vivivu
