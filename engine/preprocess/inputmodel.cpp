#include "preprocess/inputmodel.h"

#include "core/numbertext.h"
#include "core/reasonwording.h"
#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "core/workingfiles.h"
#include "io/xmltext.h"
#include "preprocess/ttpreprocessor.h"

#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace vivivu {

namespace {

constexpr const char *ParseErrorTrace = "INPUT_XML_PARSE_ERR:";
constexpr const char *FlowMismatchTrace = "flow info does not match the virtual link information";

int refuse(TTPreprocessor &pre, std::string why)
{
    trace(ParseErrorTrace, why);
    pre.reason = std::move(why);
    return ParseError;
}

int refuseFlow(TTPreprocessor &pre, std::string why)
{
    trace(FlowMismatchTrace);
    pre.reason = std::move(why);
    return ParseError;
}

std::array<uint8_t, 6> parseMac(std::string_view text)
{
    std::array<uint8_t, 6> mac{};
    const std::string plain = withoutQuotes(text);
    size_t pos = 0;
    for (uint8_t &octet : mac) {
        const size_t colon = plain.find(':', pos);
        const std::string part
            = plain.substr(pos, colon == std::string::npos ? colon : colon - pos);
        char *end = nullptr;
        const unsigned long value = std::strtoul(part.c_str(), &end, 16);
        octet = (!part.empty() && *end == '\0' && value <= 0xff) ? uint8_t(value) : 0;
        if (colon == std::string::npos)
            break;
        pos = colon + 1;
    }
    return mac;
}

SlotWindow slotWindow(const WindowBoundTexts &window)
{
    return toSlotWindow(parseI32(window.low), parseI32(window.high));
}

std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

void addHost(TTPreprocessor &pre, const HostTexts &texts)
{
    HostInfo host;
    host.hostname = withoutQuotes(texts.hostname);
    host.nodeID = parseU16(texts.nodeID);
    host.MAC = parseMac(texts.MAC);
    host.MTU = parseU16(texts.MTU);
    host.buffernum = parseU16(texts.buffernum);
    pre.topologyIndex.addHost(host);
    pre.hosts.push_back(std::move(host));
}

void addSwitch(TTPreprocessor &pre, const SwitchTexts &texts)
{
    SwitchInfo sw;
    sw.switchname = withoutQuotes(texts.switchname);
    sw.nodeID = parseU16(texts.nodeID);
    sw.MAC = parseMac(texts.MAC);
    sw.portnum = parseU16(texts.portnum);
    sw.MTU = parseU16(texts.MTU);
    sw.buffernum = parseU16(texts.buffernum);
    pre.bufferBound = sw.buffernum;
    pre.topologyIndex.addSwitch(sw);
    pre.switches.push_back(std::move(sw));
}

// Both directions of the link, each with its own ports.
void addLink(TTPreprocessor &pre, const LinkTexts &texts)
{
    LinkInfo forward;
    forward.srcnode = lookupNodeId(pre, withoutQuotes(texts.srcnode));
    forward.dstnode = lookupNodeId(pre, withoutQuotes(texts.dstnode));
    forward.srcport = parseU16(texts.srcport);
    forward.dstport = parseU16(texts.dstport);
    forward.bandwidth = parseU16(texts.bandwidth);
    LinkInfo backward = forward;
    std::swap(backward.srcnode, backward.dstnode);
    std::swap(backward.srcport, backward.dstport);
    pre.topologyIndex.addLink(forward, pre.links.size());
    pre.links.push_back(forward);
    pre.topologyIndex.addLink(backward, pre.links.size());
    pre.links.push_back(backward);
}

// The link entry from `from` to `to` that decides their ports: the last one in
// list order; null when the two nodes are not linked in that direction.
const LinkInfo *linkBetween(const TTPreprocessor &pre, uint16_t from, uint16_t to)
{
    const long index = pre.topologyIndex.lastLink(from, to);
    return index < 0 ? nullptr : &pre.links[size_t(index)];
}

int addVirtualLinks(TTPreprocessor &pre, const std::vector<VirtualLinkTexts> &links)
{
    std::set<uint16_t> seen;
    for (const VirtualLinkTexts &texts : links) {
        VirtualLink link;
        link.vlid = parseU16(texts.vlid);
        if (!seen.insert(link.vlid).second)
            return refuse(pre, "two virtual links have vlid " + std::to_string(link.vlid));
        std::string problem;
        for (const std::vector<std::string> &names : texts.datapaths) {
            link.paths.push_back(parseDataPath(pre, names, &problem));
            if (!problem.empty())
                return refuse(pre, "virtual link " + std::to_string(link.vlid) + ": " + problem);
        }
        pre.virtualLinks.push_back(std::move(link));
    }
    return 0;
}

int addFlow(TTPreprocessor &pre,
            const FlowTexts &texts,
            std::set<uint16_t> &seen,
            const std::unordered_map<uint16_t, const VirtualLink *> &linkByVlid)
{
    TTFlow flow;
    flow.flowID = parseU16(texts.flowID);
    flow.period = parseU32(texts.period);
    flow.size = parseU16(texts.size);
    flow.vlid = parseU16(texts.vlid);
    const std::string id = "flow " + std::to_string(flow.flowID);
    if (flow.period == 0) {
        const bool zero = isDecimalInteger(texts.period)
                          && texts.period.find_first_of("123456789") == std::string::npos;
        if (zero)
            return refuse(pre, id + " has period 0");
        return refuse(pre,
                      id + ": period " + quoted(texts.period)
                          + (isDecimalInteger(texts.period)
                                 ? " is out of range (1 to 4294967295 microseconds)"
                                 : " is not a number"));
    }
    if (flow.period < uint32_t(SlotLength))
        return refuse(pre,
                      id + " has period " + std::to_string(flow.period)
                          + " us, shorter than one slot of " + std::to_string(SlotLength) + " us");
    if (!seen.insert(flow.flowID).second)
        return refuse(pre, "two TT flows have flowID " + std::to_string(flow.flowID));

    const auto found = linkByVlid.find(flow.vlid);
    if (found == linkByVlid.end())
        return refuseFlow(
            pre, id + " uses virtual link " + std::to_string(flow.vlid) + ", which does not exist");
    flow.paths = found->second->paths;

    const SlotWindow window = slotWindow(texts.txwin);
    const std::string talkerText = withoutQuotes(texts.talkerName);
    const uint16_t talkerId = lookupNodeId(pre, talkerText);
    for (DataPath &path : flow.paths) {
        if (path.talkerID != talkerId)
            return refuseFlow(pre,
                              id + ": talker " + quoted(talkerText)
                                  + " is not the talker of virtual link "
                                  + std::to_string(flow.vlid));
        path.txWin = window;
    }

    for (const ListenerTexts &listener : texts.listeners) {
        const SlotWindow rx = slotWindow(listener.rxwin);
        const std::string listenerText = withoutQuotes(listener.name);
        const uint16_t listenerId = lookupNodeId(pre, listenerText);
        bool onPath = false;
        for (DataPath &path : flow.paths) {
            if (path.listenerID == listenerId) {
                path.rxWin = rx;
                onPath = true;
            }
        }
        if (!onPath)
            return refuseFlow(pre,
                              id + ": listener " + quoted(listenerText)
                                  + " is on no path of virtual link " + std::to_string(flow.vlid));
    }
    pre.flows.push_back(std::move(flow));
    return 0;
}

} // namespace

SlotWindow toSlotWindow(int32_t lo, int32_t hi)
{
    const double slot = SlotLength;
    int32_t end;
    const int32_t r = hi % SlotLength;
    if (r == 0)
        end = hi / SlotLength - 1;
    else if (r > 29)
        end = static_cast<int32_t>(std::ceil(hi / slot)) - 1;
    else
        end = static_cast<int32_t>(std::floor(hi / slot)) - 1;
    return SlotWindow::fromStartEnd(static_cast<int32_t>(std::ceil(lo / slot)), end);
}

uint16_t lookupNodeId(const TTPreprocessor &pre, const std::string &name)
{
    return pre.topologyIndex.nodeId(name);
}

DataPath parseDataPath(const TTPreprocessor &pre,
                       const std::vector<std::string> &quotedNames,
                       std::string *problem)
{
    std::vector<std::string> names;
    std::string text;
    for (const std::string &name : quotedNames) {
        if (!names.empty())
            text += ',';
        names.push_back(withoutQuotes(name));
        text += names.back();
    }
    std::vector<uint16_t> ids;
    ids.reserve(names.size());
    for (const std::string &name : names)
        ids.push_back(lookupNodeId(pre, name));

    const auto complain = [problem](std::string why) {
        if (problem && problem->empty())
            *problem = std::move(why);
    };
    if (problem)
        problem->clear();
    if (names.size() < 3)
        complain("data path \"" + text + "\" names fewer than three nodes");
    for (size_t i = 0; i < names.size(); ++i) {
        if (ids[i] == UnknownNodeId)
            complain("data path \"" + text + "\" names unknown node " + quoted(names[i]));
    }

    DataPath path;
    if (names.empty())
        return path;
    path.talkerID = ids.front();
    path.listenerID = ids.back();
    for (size_t i = 1; i + 1 < ids.size(); ++i) {
        BridgeHop bridge;
        bridge.nodeID = ids[i];
        path.bridges.push_back(bridge);
    }
    if (path.bridges.empty())
        return path;

    // Ports of consecutive nodes: talker -> first bridge, bridge -> bridge, last
    // bridge -> listener.
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
        const LinkInfo *link = linkBetween(pre, ids[i], ids[i + 1]);
        if (!link) {
            complain("data path \"" + text + "\": no link between " + quoted(names[i]) + " and "
                     + quoted(names[i + 1]));
            continue;
        }
        if (i == 0)
            path.outport = link->srcport;
        else
            path.bridges[i - 1].outport = link->srcport;
        if (i + 2 == ids.size())
            path.inport = link->dstport;
        else
            path.bridges[i].inport = link->dstport;
    }

    // Every transmit hop of the path must be a port of its own: a path that
    // comes back to a node and leaves it through the same port twice cannot
    // transmit there in two slots.
    if (!problem || problem->empty()) {
        std::unordered_set<uint32_t> ports{uint32_t(path.talkerID) << 16 | path.outport};
        for (const BridgeHop &bridge : path.bridges) {
            if (!ports.insert(uint32_t(bridge.nodeID) << 16 | bridge.outport).second) {
                complain("data path \"" + text + "\" passes "
                         + portName(bridge.nodeID, bridge.outport) + " twice");
                break;
            }
        }
    }

    const TopologyIndex &index = pre.topologyIndex;
    if (const uint16_t *count = index.hostBuffers(path.talkerID))
        path.buffernum = *count;
    if (const uint16_t *count = index.hostBuffers(path.listenerID))
        path.listenerBufferNum = *count;
    for (BridgeHop &bridge : path.bridges) {
        if (const uint16_t *count = index.switchBuffers(bridge.nodeID))
            bridge.buffernum = *count;
    }
    return path;
}

namespace {

// Every host and switch must have a node identifier of its own: the engine
// knows nodes only by it, so two nodes with one would be merged into one.
int refuseSharedNodeIds(TTPreprocessor &pre)
{
    std::unordered_map<uint16_t, std::string> named;
    const auto add = [&](uint16_t id, const std::string &what) -> int {
        const auto [it, fresh] = named.emplace(id, what);
        if (fresh)
            return Success;
        return refuse(pre,
                      "two nodes have nodeID " + std::to_string(id) + ": " + it->second + " and "
                          + what);
    };
    for (const HostInfo &host : pre.hosts) {
        if (const int r = add(host.nodeID, "host " + quoted(host.hostname)))
            return r;
    }
    for (const SwitchInfo &sw : pre.switches) {
        if (const int r = add(sw.nodeID, "switch " + quoted(sw.switchname)))
            return r;
    }
    return Success;
}

} // namespace

int buildInputModel(TTPreprocessor &pre, const InputFileTexts &input)
{
    for (const HostTexts &host : input.hosts)
        addHost(pre, host);
    for (const SwitchTexts &sw : input.switches)
        addSwitch(pre, sw);
    if (const int r = refuseSharedNodeIds(pre))
        return r;
    for (const LinkTexts &link : input.links)
        addLink(pre, link);
    if (const int r = addVirtualLinks(pre, input.virtualLinks))
        return r;

    std::set<uint16_t> seen;
    std::unordered_map<uint16_t, const VirtualLink *> linkByVlid;
    for (const VirtualLink &link : pre.virtualLinks)
        linkByVlid.emplace(link.vlid, &link);
    for (const FlowTexts &flow : input.flows) {
        if (!flow.isTimeTriggered())
            continue;
        if (const int r = addFlow(pre, flow, seen, linkByVlid))
            return r;
    }
    return 0;
}

int readInputXml(TTPreprocessor &pre)
{
    trace("finding vsk_input.xml----------");
    const std::string folder = workingPath(InputFolder);
    if (!isDirectory(folder)) {
        pre.reason = absenceReason(folder, "folder");
        return FileNotFound;
    }
    const std::string file = folder + '/' + InputFileName;
    if (isRegularFile(file))
        trace(file);
    InputFileTexts input;
    if (const int r = readInputFile(file, input, pre.reason))
        return r;
    return buildInputModel(pre, input);
}

} // namespace vivivu
