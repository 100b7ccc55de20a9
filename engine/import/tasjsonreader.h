#pragma once

// The reader of TAS_Benchmark instances (JSON, times in ns, rates in byte/ns):
// nodes with isBridge, links/ports as directed egress ports of which
// LinkN-1 and LinkN-2 are the two directions of one link, streams with a
// path that is a tree of those ports from the talker, in topological order.
// Both of the set's schemas are read: streams with type and offsets, and the
// older one without them.

#include "import/importednetwork.h"
#include "import/importreport.h"

#include <string>

namespace vivivu {

// Returns 0, or -1 with `reason` naming the file, JSON path and field.
int readTasJson(const std::string &fileName,
                const std::string &text,
                ImportedNetwork &network,
                ImportReport &report,
                std::string &reason);

} // namespace vivivu
