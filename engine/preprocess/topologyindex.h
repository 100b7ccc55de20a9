#pragma once

// Look-ups into the topology as it is read: node identifiers by name, link
// entries by their two ends, buffer counts by node. Filled alongside the host,
// switch and link lists so that reading a large network stays linear; every
// answer is the one a scan of those lists in their order would give.

#include "core/ttrecords.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace vivivu {

class TopologyIndex
{
public:
    void addHost(const HostInfo &host);
    void addSwitch(const SwitchInfo &sw);
    // `index` is the entry's position in the link list.
    void addLink(const LinkInfo &link, size_t index);

    // The first host with this name, else the first switch; UnknownNodeId when none.
    uint16_t nodeId(const std::string &name) const;
    // Position of the last link entry from `from` to `to`; -1 when none.
    long lastLink(uint16_t from, uint16_t to) const;
    // The buffer count of the last host, or of the first switch, with the node
    // identifier; nothing when there is none.
    const uint16_t *hostBuffers(uint16_t nodeID) const;
    const uint16_t *switchBuffers(uint16_t nodeID) const;

private:
    std::unordered_map<std::string, uint16_t> hostIds;
    std::unordered_map<std::string, uint16_t> switchIds;
    std::unordered_map<uint32_t, size_t> links;
    std::unordered_map<uint16_t, uint16_t> hostBufferCounts;
    std::unordered_map<uint16_t, uint16_t> switchBufferCounts;
};

} // namespace vivivu
