/*
 * Turns a Network, whose parts refer to each other by index, into the strings of an input file,
 * where nodes are referred to by name. Topology, virtual links and flows fill separate lists and
 * don't depend on each other's results.
 */
#include "inputtexts.h"

#include <cstdio>

namespace vivivu::netgen {

namespace {

// Puts the low 16 bits of the node id into the last two bytes: index 299 has id 300, or 0x012c,
// and ends in 01:2c. Addresses repeat beyond 65536 nodes.
std::string macText(int nodeIndex)
{
    const int id = nodeIndex + 1;
    char mac[32];
    std::snprintf(mac, sizeof mac, "02:00:00:00:%02x:%02x", (id >> 8) & 0xff, id & 0xff);
    return mac;
}

std::vector<std::string> pathNames(const Network &net, const std::vector<int> &path)
{
    std::vector<std::string> names;
    names.reserve(path.size());
    for (int node : path)
        names.push_back(net.nodes[size_t(node)].name);
    return names;
}

// Relies on hosts filling the first hostCount places of net.nodes. Ids are the index plus 1 and
// run on through the switches: after 3 hosts the first switch has id 4.
void addTopology(InputFileTexts &input, const Network &net)
{
    const std::string mtu = "1500";
    const std::string buffers = std::to_string(net.buffernum);
    for (int h = 0; h < net.hostCount; ++h)
        input.hosts.push_back(
            {net.nodes[size_t(h)].name, std::to_string(h + 1), macText(h), mtu, buffers});
    for (size_t s = size_t(net.hostCount); s < net.nodes.size(); ++s)
        input.switches.push_back({net.nodes[s].name,
                                  std::to_string(s + 1),
                                  macText(int(s)),
                                  std::to_string(net.nodes[s].ports),
                                  mtu,
                                  buffers});
    for (const NetLink &link : net.links)
        input.links.push_back({net.nodes[size_t(link.src)].name,
                               net.nodes[size_t(link.dst)].name,
                               std::to_string(link.srcPort),
                               std::to_string(link.dstPort),
                               "1000"});
}

void addVirtualLinks(InputFileTexts &input, const Network &net)
{
    // Listed by vlid, which is not the flow order.
    std::vector<const NetFlow *> byVlid(net.flows.size() + 1, nullptr);
    // The vlid is used as an index, so it must lie between 0 and the number of flows. If two flows
    // had the same one, the later would replace the earlier.
    for (const NetFlow &flow : net.flows)
        byVlid[flow.vlid] = &flow;
    for (const NetFlow *flow : byVlid) {
        // Numbers that no flow uses, such as 0 when counting starts at 1, leave a null entry.
        if (!flow)
            continue;
        VirtualLinkTexts link;
        link.vlid = std::to_string(flow->vlid);
        for (const std::vector<int> &path : flow->paths)
            link.datapaths.push_back(pathNames(net, path));
        input.virtualLinks.push_back(std::move(link));
    }
}

void addFlows(InputFileTexts &input, const Network &net)
{
    // Keeps the order of net.flows; the vlid text links each flow to its virtual link.
    for (const NetFlow &flow : net.flows) {
        FlowTexts texts;
        texts.type = "TT";
        texts.flowID = std::to_string(flow.flowID);
        texts.period = std::to_string(flow.period);
        texts.size = std::to_string(flow.size);
        texts.vlid = std::to_string(flow.vlid);
        texts.talkerName = net.nodes[size_t(flow.talker)].name;
        texts.txwin = flow.txwin;
        for (const NetListener &listener : flow.listeners)
            texts.listeners.push_back({net.nodes[size_t(listener.host)].name, listener.rxwin});
        input.flows.push_back(std::move(texts));
    }
}

} // namespace

InputFileTexts inputTexts(const Network &net)
{
    InputFileTexts input;
    addTopology(input, net);
    addVirtualLinks(input, net);
    addFlows(input, net);
    return input;
}

} // namespace vivivu::netgen
