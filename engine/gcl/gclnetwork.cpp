#include "gcl/gclnetwork.h"

#include "core/numbertext.h"

namespace vivivu {

GclNetwork gclNetworkOf(const InputFileTexts &input)
{
    GclNetwork network;
    network.names = scheduleNamesOf(input);
    std::map<std::string, int32_t> idByName;
    // Hosts before switches, as the identifiers are read: the first node of a
    // name is the one a link names.
    for (const HostTexts &host : input.hosts)
        idByName.emplace(host.hostname, parseU16(host.nodeID));
    for (const SwitchTexts &sw : input.switches)
        idByName.emplace(sw.switchname, parseU16(sw.nodeID));
    for (const LinkTexts &link : input.links) {
        const int64_t rate = parseU16(link.bandwidth);
        const auto src = idByName.find(link.srcnode);
        if (src != idByName.end())
            network.bandwidthMbps.emplace(
                std::make_pair(src->second, int32_t(parseU16(link.srcport))), rate);
        const auto dst = idByName.find(link.dstnode);
        if (dst != idByName.end())
            network.bandwidthMbps.emplace(
                std::make_pair(dst->second, int32_t(parseU16(link.dstport))), rate);
    }
    return network;
}

} // namespace vivivu
