#include "io/inputxml.h"

#include "core/numbertext.h"
#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "core/workingfiles.h"
#include "io/xmltext.h"
#include "preprocess/ttpreprocessor.h"

#include <cmath>
#include <set>
#include <unordered_map>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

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

// A child that must be present; null when it is absent (an empty one is fine).
const XMLElement *required(const XMLElement &parent, const char *name)
{
    return parent.FirstChildElement(name);
}

std::string_view optionalText(const XMLElement &parent, const char *name)
{
    const XMLElement *e = parent.FirstChildElement(name);
    return e ? elementText(*e) : std::string_view();
}

// The text of an entry of the element's opts group; empty when absent.
std::string_view optsText(const XMLElement &parent, const char *name)
{
    const XMLElement *opts = parent.FirstChildElement("opts");
    return opts ? optionalText(*opts, name) : std::string_view();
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

// Reads a window text into slots; false when its brackets or comma are missing.
bool readWindow(std::string_view text, SlotWindow &window)
{
    const std::optional<WindowTexts> parts = splitWindowText(text);
    if (!parts)
        return false;
    window = toSlotWindow(parseI32(parts->lo), parseI32(parts->hi));
    return true;
}

std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

int readHost(TTPreprocessor &pre, const XMLElement &e)
{
    const XMLElement *name = required(e, "hostname");
    const XMLElement *id = required(e, "nodeID");
    if (!name || !id)
        return refuse(pre,
                      "host " + std::to_string(pre.hosts.size() + 1) + " has no "
                          + (name ? "nodeID" : "hostname"));
    HostInfo host;
    host.hostname = withoutQuotes(elementText(*name));
    host.nodeID = parseU16(elementText(*id));
    host.MAC = parseMac(optsText(e, "MAC"));
    host.MTU = parseU16(optsText(e, "MTU"));
    host.buffernum = parseU16(optsText(e, "buffernum"));
    pre.topologyIndex.addHost(host);
    pre.hosts.push_back(std::move(host));
    return 0;
}

int readSwitch(TTPreprocessor &pre, const XMLElement &e)
{
    const XMLElement *name = required(e, "switchname");
    const XMLElement *id = required(e, "nodeID");
    if (!name || !id)
        return refuse(pre,
                      "switch " + std::to_string(pre.switches.size() + 1) + " has no "
                          + (name ? "nodeID" : "switchname"));
    SwitchInfo sw;
    sw.switchname = withoutQuotes(elementText(*name));
    sw.nodeID = parseU16(elementText(*id));
    sw.MAC = parseMac(optsText(e, "MAC"));
    sw.portnum = parseU16(optsText(e, "portnum"));
    sw.MTU = parseU16(optsText(e, "MTU"));
    sw.buffernum = parseU16(optsText(e, "buffernum"));
    pre.bufferBound = sw.buffernum;
    pre.topologyIndex.addSwitch(sw);
    pre.switches.push_back(std::move(sw));
    return 0;
}

int readLink(TTPreprocessor &pre, const XMLElement &e)
{
    const XMLElement *src = required(e, "srcnode");
    const XMLElement *dst = required(e, "dstnode");
    if (!src || !dst)
        return refuse(pre,
                      "link " + std::to_string(pre.links.size() / 2 + 1) + " has no "
                          + (src ? "dstnode" : "srcnode"));
    LinkInfo forward;
    forward.srcnode = lookupNodeId(pre, withoutQuotes(elementText(*src)));
    forward.dstnode = lookupNodeId(pre, withoutQuotes(elementText(*dst)));
    forward.srcport = parseU16(optionalText(e, "srcport"));
    forward.dstport = parseU16(optionalText(e, "dstport"));
    forward.bandwidth = parseU16(optsText(e, "bandwidth"));
    LinkInfo backward = forward;
    std::swap(backward.srcnode, backward.dstnode);
    std::swap(backward.srcport, backward.dstport);
    pre.topologyIndex.addLink(forward, pre.links.size());
    pre.links.push_back(forward);
    pre.topologyIndex.addLink(backward, pre.links.size());
    pre.links.push_back(backward);
    return 0;
}

// The link entry from `from` to `to` that decides their ports: the last one in
// list order; null when the two nodes are not linked in that direction.
const LinkInfo *linkBetween(const TTPreprocessor &pre, uint16_t from, uint16_t to)
{
    const long index = pre.topologyIndex.lastLink(from, to);
    return index < 0 ? nullptr : &pre.links[size_t(index)];
}

std::vector<std::string> splitAtCommas(const std::string &text)
{
    std::vector<std::string> names;
    size_t pos = 0;
    while (true) {
        const size_t comma = text.find(',', pos);
        names.push_back(text.substr(pos, comma == std::string::npos ? comma : comma - pos));
        if (comma == std::string::npos)
            return names;
        pos = comma + 1;
    }
}

} // namespace

SlotWindow toSlotWindow(int32_t lo, int32_t hi)
{
    const double slot = SlotLength;
    SlotWindow w;
    w.start = static_cast<int32_t>(std::ceil(lo / slot));
    const int32_t r = hi % SlotLength;
    if (r == 0)
        w.end = hi / SlotLength - 1;
    else if (r > 29)
        w.end = static_cast<int32_t>(std::ceil(hi / slot)) - 1;
    else
        w.end = static_cast<int32_t>(std::floor(hi / slot)) - 1;
    return w;
}

uint16_t lookupNodeId(const TTPreprocessor &pre, const std::string &name)
{
    return pre.topologyIndex.nodeId(name);
}

DataPath parseDataPath(const TTPreprocessor &pre, const std::string &text, std::string *problem)
{
    const std::vector<std::string> names = splitAtCommas(text);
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

int readTopology(TTPreprocessor &pre, const XMLElement &topology)
{
    const XMLElement *hosts = required(topology, "hosts");
    const XMLElement *switches = required(topology, "switches");
    const XMLElement *links = required(topology, "links");
    if (!hosts || !switches || !links)
        return refuse(pre,
                      std::string("the topology has no ")
                          + (!hosts      ? "hosts"
                             : !switches ? "switches"
                                         : "links")
                          + " section");
    if (const int r
        = forEachRepeated(*hosts, "host", [&](const XMLElement &e) { return readHost(pre, e); }))
        return r;
    if (const int r = forEachRepeated(
            *switches, "switch", [&](const XMLElement &e) { return readSwitch(pre, e); }))
        return r;
    return forEachRepeated(*links, "link", [&](const XMLElement &e) { return readLink(pre, e); });
}

int readVirtualLinks(TTPreprocessor &pre, const XMLElement &virtuallinks)
{
    std::set<uint16_t> seen;
    return forEachRepeated(virtuallinks, "virtuallink", [&](const XMLElement &e) {
        const XMLElement *vlidElement = required(e, "vlid");
        const std::string which = "virtual link " + std::to_string(pre.virtualLinks.size() + 1);
        if (!vlidElement)
            return refuse(pre, which + " has no vlid");
        if (!required(e, "datapath"))
            return refuse(pre, which + " has no datapath");
        VirtualLink link;
        link.vlid = parseU16(elementText(*vlidElement));
        if (!seen.insert(link.vlid).second)
            return refuse(pre, "two virtual links have vlid " + std::to_string(link.vlid));
        std::string problem;
        if (const int r = forEachRepeated(e, "datapath", [&](const XMLElement &d) {
                link.paths.push_back(parseDataPath(pre, withoutQuotes(elementText(d)), &problem));
                if (problem.empty())
                    return 0;
                return refuse(pre, "virtual link " + std::to_string(link.vlid) + ": " + problem);
            }))
            return r;
        pre.virtualLinks.push_back(std::move(link));
        return 0;
    });
}

int readFlows(TTPreprocessor &pre, const XMLElement &flows)
{
    std::set<uint16_t> seen;
    std::unordered_map<uint16_t, const VirtualLink *> linkByVlid;
    for (const VirtualLink &link : pre.virtualLinks)
        linkByVlid.emplace(link.vlid, &link);
    int position = 0;
    return forEachRepeated(flows, "flow", [&](const XMLElement &e) {
        ++position;
        const std::string which = "flow " + std::to_string(position);
        const XMLElement *type = required(e, "type");
        if (!type)
            return refuse(pre, which + " has no type");
        if (elementText(*type) != "\"TT\"")
            return 0;

        const XMLElement *flowID = required(e, "flowID");
        const XMLElement *period = required(e, "period");
        const XMLElement *vlid = required(e, "vlid");
        const XMLElement *talker = required(e, "talker");
        const XMLElement *talkerName = talker ? required(*talker, "name") : nullptr;
        const XMLElement *txwin = talker ? required(*talker, "txwin") : nullptr;
        const char *missing = !flowID       ? "flowID"
                              : !period     ? "period"
                              : !vlid       ? "vlid"
                              : !talkerName ? "talker name"
                              : !txwin      ? "talker txwin"
                                            : nullptr;
        if (missing)
            return refuse(pre, which + " has no " + missing);

        TTFlow flow;
        flow.flowID = parseU16(elementText(*flowID));
        flow.period = parseU32(elementText(*period));
        flow.size = parseU16(optionalText(e, "size"));
        flow.vlid = parseU16(elementText(*vlid));
        const std::string id = "flow " + std::to_string(flow.flowID);
        if (flow.period == 0)
            return refuse(pre, id + " has period 0");
        if (!seen.insert(flow.flowID).second)
            return refuse(pre, "two TT flows have flowID " + std::to_string(flow.flowID));

        const auto found = linkByVlid.find(flow.vlid);
        const VirtualLink *link = found == linkByVlid.end() ? nullptr : found->second;
        if (!link)
            return refuseFlow(pre,
                              id + " uses virtual link " + std::to_string(flow.vlid)
                                  + ", which does not exist");
        flow.paths = link->paths;

        SlotWindow window;
        if (!readWindow(elementText(*txwin), window))
            return refuse(pre,
                          id + ": talker window " + quoted(elementText(*txwin))
                              + " is not of the form [lo,hi]");
        const std::string talkerText = withoutQuotes(elementText(*talkerName));
        const uint16_t talkerId = lookupNodeId(pre, talkerText);
        for (DataPath &path : flow.paths) {
            if (path.talkerID != talkerId)
                return refuseFlow(pre,
                                  id + ": talker " + quoted(talkerText)
                                      + " is not the talker of virtual link "
                                      + std::to_string(flow.vlid));
            path.txWin = window;
        }

        if (const XMLElement *listeners = required(e, "listeners")) {
            if (const int r = forEachRepeated(*listeners, "listener", [&](const XMLElement &l) {
                    const XMLElement *name = required(l, "name");
                    const XMLElement *rxwin = required(l, "rxwin");
                    if (!name || !rxwin)
                        return refuse(pre, id + ": a listener has no " + (name ? "rxwin" : "name"));
                    SlotWindow rx;
                    if (!readWindow(elementText(*rxwin), rx))
                        return refuse(pre,
                                      id + ": listener window " + quoted(elementText(*rxwin))
                                          + " is not of the form [lo,hi]");
                    const std::string listenerText = withoutQuotes(elementText(*name));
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
                                              + " is on no path of virtual link "
                                              + std::to_string(flow.vlid));
                    return 0;
                }))
                return r;
        }
        pre.flows.push_back(std::move(flow));
        return 0;
    });
}

int readInputXml(TTPreprocessor &pre)
{
    trace("finding vsk_input.xml----------");
    const std::string folder = workingPath(InputFolder);
    const std::string file = folder + '/' + InputFileName;
    if (!isDirectory(folder)) {
        pre.reason = "there is no folder " + folder;
        return FileNotFound;
    }
    if (!isRegularFile(file)) {
        pre.reason = "there is no file " + file;
        return FileNotFound;
    }
    trace(file);

    XMLDocument doc;
    if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) {
        trace(ParseErrorTrace, int(doc.ErrorID()));
        pre.reason = file + ": " + (doc.ErrorStr() ? doc.ErrorStr() : "cannot be read");
        return ParseError;
    }
    const XMLElement *root = doc.FirstChildElement();
    if (!root)
        return refuse(pre, file + " has no root element");
    const XMLElement *topology = required(*root, "topology");
    const XMLElement *virtuallinks = required(*root, "virtuallinks");
    const XMLElement *flows = required(*root, "flows");
    if (!topology || !virtuallinks || !flows)
        return refuse(pre,
                      std::string("the input has no ")
                          + (!topology       ? "topology"
                             : !virtuallinks ? "virtuallinks"
                                             : "flows")
                          + " section");
    if (const int r = readTopology(pre, *topology))
        return r;
    if (const int r = readVirtualLinks(pre, *virtuallinks))
        return r;
    return readFlows(pre, *flows);
}

} // namespace vivivu
