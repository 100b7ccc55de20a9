#pragma once

// A network as an importer reads it from another tool's file, before it becomes
// the texts of an input file: nodes in file order, undirected links, streams
// with one node path per listener. Times are whole nanoseconds, each bound
// already rounded the way that never widens its window; sizes are bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

struct ImportedNode
{
    std::string name; // as the file has it
    bool isSwitch = false;
};

// The fastest link an import takes, a petabit per second: anything faster is
// a mistake in the file, and beyond it the Mbps no longer fit their field.
inline constexpr double LargestBandwidthMbps = 1e9;

struct ImportedLink
{
    int from = 0; // node indices: the link's ports are numbered in link order
    int to = 0;
    int64_t bandwidthMbps = 0;
};

struct ImportedStream
{
    std::string name;  // for the report
    std::string where; // the stream's place in its file (a line or a JSON path)
    int talker = 0;
    std::vector<std::vector<int>> paths; // node indices from the talker to each listener
    int64_t periodNs = 0;
    int64_t sizeBytes = 0;
    int64_t sendLowNs = 0;
    int64_t sendHighNs = 0;
    int64_t receiveHighNs = 0;
    int framesPerPeriod = 1;    // each frame becomes a flow of its own
    std::string notExpressible; // why the reader cannot offer the stream, when it cannot
};

struct ImportedNetwork
{
    std::vector<ImportedNode> nodes;
    std::vector<ImportedLink> links;
    std::vector<ImportedStream> streams;
};

} // namespace vivivu
