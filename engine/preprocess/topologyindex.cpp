/*
 * Answers look-ups by hash map. Where an entry repeats, the way of inserting decides which one
 * counts: emplace keeps the first, assignment through operator[] the last.
 */
#include "preprocess/topologyindex.h"

namespace vivivu {

namespace {
uint32_t linkKey(uint16_t from, uint16_t to)
{
    // Widened before the shift, since a 16-bit value would be promoted to signed int. Direction
    // matters: 3 to 7 is 196615, 7 to 3 is 458755.
    return uint32_t(from) << 16 | to;
}
} // namespace

void TopologyIndex::addHost(const HostInfo &host)
{
    hostIds.emplace(host.hostname, host.nodeID);
    hostBufferCounts[host.nodeID] = host.buffernum;
}

void TopologyIndex::addSwitch(const SwitchInfo &sw)
{
    switchIds.emplace(sw.switchname, sw.nodeID);
    switchBufferCounts.emplace(sw.nodeID, sw.buffernum);
}

void TopologyIndex::addLink(const LinkInfo &link, size_t index)
{
    // A parallel link replaces the earlier one, so lastLink finds the latest.
    links[linkKey(link.srcnode, link.dstnode)] = index;
}

uint16_t TopologyIndex::nodeId(const std::string &name) const
{
    // Hosts come first, so a host hides a switch of the same name.
    if (const auto host = hostIds.find(name); host != hostIds.end())
        return host->second;
    if (const auto sw = switchIds.find(name); sw != switchIds.end())
        return sw->second;
    return UnknownNodeId;
}

long TopologyIndex::lastLink(uint16_t from, uint16_t to) const
{
    const auto found = links.find(linkKey(from, to));
    return found == links.end() ? -1 : long(found->second);
}

const uint16_t *TopologyIndex::hostBuffers(uint16_t nodeID) const
{
    const auto found = hostBufferCounts.find(nodeID);
    return found == hostBufferCounts.end() ? nullptr : &found->second;
}

const uint16_t *TopologyIndex::switchBuffers(uint16_t nodeID) const
{
    const auto found = switchBufferCounts.find(nodeID);
    return found == switchBufferCounts.end() ? nullptr : &found->second;
}

} // namespace vivivu
