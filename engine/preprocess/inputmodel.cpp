/*
 * Builds the preprocessing model from the texts of the input file, stopping at the first problem
 * with a result code and the reason in pre.reason. readInputXml loads the file and hands its texts
 * to buildInputModel, which goes from the slot length through hosts, switches, links and virtual
 * links to the time-triggered flows; later steps look up what earlier ones stored in pre and its
 * topologyIndex. One InputFields carries warnings and refusals through these steps, and
 * refusedField turns a refusal into the returned code. A refused input can leave pre partly
 * filled.
 */
#include "preprocess/inputmodel.h"

#include "core/numbertext.h"
#include "core/reasonwording.h"
#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "core/workingfiles.h"
#include "io/xmltext.h"
#include "preprocess/inputfields.h"
#include "preprocess/ttpreprocessor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace vivivu {

namespace {

constexpr const char *ParseErrorTrace = "INPUT_XML_PARSE_ERR:";
constexpr const char *FlowMismatchTrace = "flow info does not match the virtual link information";

int refuse(TTPreprocessor &pre, std::string why)
{
    // The trace comes before the move, which may leave why empty.
    trace(ParseErrorTrace, why);
    pre.reason = std::move(why);
    return ParseError;
}

// Used where a flow contradicts its virtual link. The trace gets a fixed text here; the detailed
// reason goes to the model alone.
int refuseFlow(TTPreprocessor &pre, std::string why)
{
    trace(FlowMismatchTrace);
    pre.reason = std::move(why);
    return ParseError;
}

// "1st", "2nd", "3rd", "4th", ..., "11th", "12th", "13th", "21st", ...
std::string ordinal(size_t n)
{
    const char *suffix = "th";
    // The last two digits decide first: 112 leaves 12 and stays 112th, while 122 leaves 22, passes
    // the test and becomes 122nd.
    if (n % 100 < 11 || n % 100 > 13) {
        if (n % 10 == 1)
            suffix = "st";
        else if (n % 10 == 2)
            suffix = "nd";
        else if (n % 10 == 3)
            suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

// The input is refused at the first field the plan depends on that is beyond
// its range; 0 while there is none.
int refusedField(TTPreprocessor &pre, const InputFields &fields)
{
    return fields.refusal().empty() ? Success : refuse(pre, fields.refusal());
}

// Reads both bounds and converts them with the slot length, so pre.slotLen must be set before. A
// bound out of range counts as 0 in the result, so callers check refusedField before they use the
// window.
SlotWindow slotWindow(const TTPreprocessor &pre,
                      InputFields &fields,
                      const char *name,
                      const WindowBoundTexts &window,
                      const std::string &item)
{
    const std::string start = std::string(name) + " start";
    const std::string end = std::string(name) + " end";
    return toSlotWindow(fields.windowBound(start.c_str(), window.low, item),
                        fields.windowBound(end.c_str(), window.high, item),
                        pre.slotLen);
}

int addHost(TTPreprocessor &pre, InputFields &fields, const HostTexts &texts)
{
    HostInfo host;
    host.hostname = withoutQuotes(texts.hostname);
    const std::string item = "host " + quotedText(host.hostname);
    host.nodeID = fields.u16("nodeID", texts.nodeID, item, FieldUse::Planned);
    host.MAC = fields.mac(texts.MAC, item);
    host.MTU = fields.u16("MTU", texts.MTU, item, FieldUse::Descriptive);
    host.buffernum = fields.u16("buffernum", texts.buffernum, item, FieldUse::Planned);
    // The index takes the host before the move below, which may empty its hostname. The host is
    // stored even when one of its fields is refused; the returned code is what stops the build.
    pre.topologyIndex.addHost(host);
    pre.hosts.push_back(std::move(host));
    return refusedField(pre, fields);
}

int addSwitch(TTPreprocessor &pre, InputFields &fields, const SwitchTexts &texts)
{
    SwitchInfo sw;
    sw.switchname = withoutQuotes(texts.switchname);
    const std::string item = "switch " + quotedText(sw.switchname);
    sw.nodeID = fields.u16("nodeID", texts.nodeID, item, FieldUse::Planned);
    sw.MAC = fields.mac(texts.MAC, item);
    sw.portnum = fields.u16("portnum", texts.portnum, item, FieldUse::Descriptive);
    sw.MTU = fields.u16("MTU", texts.MTU, item, FieldUse::Descriptive);
    sw.buffernum = fields.u16("buffernum", texts.buffernum, item, FieldUse::Planned);
    pre.bufferBound = sw.buffernum;
    pre.topologyIndex.addSwitch(sw);
    pre.switches.push_back(std::move(sw));
    return refusedField(pre, fields);
}

// Both directions of the link, each with its own ports.
int addLink(TTPreprocessor &pre, InputFields &fields, const LinkTexts &texts)
{
    const std::string src = withoutQuotes(texts.srcnode);
    const std::string dst = withoutQuotes(texts.dstnode);
    const std::string item = "the link from " + quotedText(src) + " to " + quotedText(dst);
    LinkInfo forward;
    // Names become identifiers here, so the hosts and switches must already be in the index. An
    // unknown name does not refuse the link: it is stored with UnknownNodeId at that end.
    forward.srcnode = lookupNodeId(pre, src);
    forward.dstnode = lookupNodeId(pre, dst);
    forward.srcport = fields.u16("srcport", texts.srcport, item, FieldUse::Planned);
    forward.dstport = fields.u16("dstport", texts.dstport, item, FieldUse::Planned);
    forward.bandwidth = fields.u16("bandwidth", texts.bandwidth, item, FieldUse::Descriptive);
    LinkInfo backward = forward;
    std::swap(backward.srcnode, backward.dstnode);
    std::swap(backward.srcport, backward.dstport);
    // The size before each push_back is the position the entry is about to take, so index and list
    // must be filled in this order. The first link of the file gets positions 0 and 1, the second
    // 2 and 3.
    pre.topologyIndex.addLink(forward, pre.links.size());
    pre.links.push_back(forward);
    pre.topologyIndex.addLink(backward, pre.links.size());
    pre.links.push_back(backward);
    return refusedField(pre, fields);
}

// The link entry from `from` to `to` that decides their ports: the last one in
// list order; null when the two nodes are not linked in that direction.
const LinkInfo *linkBetween(const TTPreprocessor &pre, uint16_t from, uint16_t to)
{
    const long index = pre.topologyIndex.lastLink(from, to);
    return index < 0 ? nullptr : &pre.links[size_t(index)];
}

int addVirtualLinks(TTPreprocessor &pre,
                    InputFields &fields,
                    const std::vector<VirtualLinkTexts> &links)
{
    // Holds the vlids met so far. Texts that are not decimal read as 0, so two virtual links with
    // such vlids are refused as duplicates too.
    std::set<uint16_t> seen;
    for (const VirtualLinkTexts &texts : links) {
        VirtualLink link;
        // The link is named by its place in the file, because its vlid is what is being read. The
        // size of the list works as the counter since each accepted link adds one entry.
        const std::string item = "the " + ordinal(pre.virtualLinks.size() + 1) + " virtual link";
        link.vlid = fields.u16("vlid", texts.vlid, item, FieldUse::Planned);
        if (const int r = refusedField(pre, fields))
            return r;
        if (!seen.insert(link.vlid).second)
            return refuse(pre, "two virtual links have vlid " + std::to_string(link.vlid));
        std::string problem;
        for (const std::vector<std::string> &names : texts.datapaths) {
            // parseDataPath clears problem at its start, so one string serves all the paths, and
            // the first path with a problem refuses the input.
            link.paths.push_back(parseDataPath(pre, names, &problem));
            if (!problem.empty())
                return refuse(pre, "virtual link " + std::to_string(link.vlid) + ": " + problem);
        }
        pre.virtualLinks.push_back(std::move(link));
    }
    return 0;
}

// A time-triggered flow, the `position`th of them in the file.
int addFlow(TTPreprocessor &pre,
            InputFields &fields,
            const FlowTexts &texts,
            size_t position,
            std::set<uint16_t> &seen,
            const std::unordered_map<uint16_t, const VirtualLink *> &linkByVlid)
{
    // Checks run from the flow's own fields to its match with the virtual link, and the flow joins
    // pre.flows only when it has passed them all. Out-of-range fields are refused through
    // refusedField, contradictions with the virtual link through refuseFlow.
    TTFlow flow;
    flow.flowID = fields.u16("flowID",
                             texts.flowID,
                             "the " + ordinal(position) + " time-triggered flow",
                             FieldUse::Planned);
    if (const int r = refusedField(pre, fields))
        return r;
    const std::string id = "flow " + std::to_string(flow.flowID);
    flow.period = parseU32(texts.period);
    if (flow.period == 0) {
        // A period of 0 from parseU32 can stand for several texts, told apart here for the reason:
        // 000 is an integer without a digit from 1 to 9 and so a real zero, 4294967296 is an
        // integer but too large, and abc is no number.
        const bool zero = isDecimalInteger(texts.period)
                          && texts.period.find_first_of("123456789") == std::string::npos;
        if (zero)
            return refuse(pre, id + " has period 0");
        return refuse(pre,
                      id + ": period " + quotedText(texts.period)
                          + (isDecimalInteger(texts.period)
                                 ? " is out of range (1 to 4294967295 microseconds)"
                                 : " is not a number"));
    }
    // A period covers at least one whole slot: with slots of 200 us, 150 is refused and 200
    // passes. Whether it is a multiple of the slot length is not decided here.
    if (flow.period < pre.slotLen)
        return refuse(pre,
                      id + " has period " + std::to_string(flow.period)
                          + " us, shorter than one slot of " + std::to_string(pre.slotLen) + " us");
    flow.size = fields.u16("size", texts.size, id, FieldUse::Planned);
    flow.vlid = fields.u16("vlid", texts.vlid, id, FieldUse::Planned);
    // One check serves both reads above, as the fields keep the first refusal. It must come before
    // vlid is used, since a refused vlid reads as 0 and could match a virtual link numbered 0.
    if (const int r = refusedField(pre, fields))
        return r;
    if (!seen.insert(flow.flowID).second)
        return refuse(pre, "two TT flows have flowID " + std::to_string(flow.flowID));

    const auto found = linkByVlid.find(flow.vlid);
    if (found == linkByVlid.end())
        return refuseFlow(
            pre, id + " uses virtual link " + std::to_string(flow.vlid) + ", which does not exist");
    // The flow gets its own copy of the paths, because the windows written into them below belong
    // to this flow, while other flows may use the same virtual link.
    flow.paths = found->second->paths;

    const SlotWindow window = slotWindow(pre, fields, "txwin", texts.txwin, id);
    if (const int r = refusedField(pre, fields))
        return r;
    const std::string talkerText = withoutQuotes(texts.talkerName);
    const uint16_t talkerId = lookupNodeId(pre, talkerText);
    // The talker is compared by identifier with the start of each path, and the one transmit
    // window is given to all of them.
    for (DataPath &path : flow.paths) {
        if (path.talkerID != talkerId)
            return refuseFlow(pre,
                              id + ": talker " + quotedText(talkerText)
                                  + " is not the talker of virtual link "
                                  + std::to_string(flow.vlid));
        path.txWin = window;
    }

    for (const ListenerTexts &listener : texts.listeners) {
        const std::string listenerText = withoutQuotes(listener.name);
        const SlotWindow rx = slotWindow(
            pre, fields, "rxwin", listener.rxwin, id + " listener " + quotedText(listenerText));
        if (const int r = refusedField(pre, fields))
            return r;
        const uint16_t listenerId = lookupNodeId(pre, listenerText);
        bool onPath = false;
        // The search does not stop at the first match: several paths may end at the same listener,
        // and each of them takes its receive window. If the flow lists a listener twice, the later
        // window replaces the earlier one.
        for (DataPath &path : flow.paths) {
            if (path.listenerID == listenerId) {
                path.rxWin = rx;
                onPath = true;
            }
        }
        if (!onPath)
            return refuseFlow(pre,
                              id + ": listener " + quotedText(listenerText)
                                  + " is on no path of virtual link " + std::to_string(flow.vlid));
    }
    pre.flows.push_back(std::move(flow));
    return 0;
}

} // namespace

// With slots of 200 us, lo 250 and hi 1000 give slots 2 to 4: slot 2 begins at 400, the first
// start not before 250, and slot 4 begins at 800, while slot 5 begins at 1000 and misses the 30 us
// margin.
SlotWindow toSlotWindow(int32_t lo, int32_t hi, uint32_t slotLength)
{
    // Signed 64-bit arithmetic keeps a negative bound from being converted to unsigned against
    // slotLength, and leaves room to negate -2^31.
    const int64_t L = slotLength;
    const auto floorDivided = [L](int64_t value) {
        // Integer division in C++ truncates towards zero, so negative values are rounded down by
        // hand: with L 200, -1 and -200 both give -1, and -201 gives -2.
        return value >= 0 ? value / L : -((-value + L - 1) / L);
    };
    // Below 0 the 30 us margin never applied (the remainder of hi takes its
    // sign and never passes 29): the end is the slot before the one that
    // holds hi.
    int64_t end = hi >= 0 ? floorDivided(int64_t(hi) - 30) : floorDivided(hi) - 1;
    // A 32-bit value is exact in a double, and ceil rounds upwards on both sides of 0: with L 200,
    // lo 201 gives 2 and lo -201 gives -1.
    int64_t start = static_cast<int64_t>(std::ceil(lo / double(L)));
    // Only hi = -2^31 in slots of 1 us ends below the slot numbers; its window
    // is empty whatever lo is, and stays so.
    if (end < std::numeric_limits<int32_t>::min()) {
        // One less than -2^31 does not fit the int32_t cast below. Raising the end alone could let
        // a start of -2^31 meet it and make a window of one slot, so the start is kept at least
        // one above the end.
        end = std::numeric_limits<int32_t>::min();
        start = std::max<int64_t>(start, end + 1);
    }
    return SlotWindow::fromStartEnd(int32_t(start), int32_t(end));
}

uint16_t lookupNodeId(const TTPreprocessor &pre, const std::string &name)
{
    return pre.topologyIndex.nodeId(name);
}

DataPath parseDataPath(const TTPreprocessor &pre,
                       const std::vector<std::string> &quotedNames,
                       std::string *problem)
{
    // names and ids run in parallel: the same position in both is the same node, which lets the
    // reasons quote the name behind an identifier.
    std::vector<std::string> names;
    names.reserve(quotedNames.size());
    for (const std::string &name : quotedNames)
        names.push_back(withoutQuotes(name));
    std::vector<uint16_t> ids;
    ids.reserve(names.size());
    for (const std::string &name : names)
        ids.push_back(lookupNodeId(pre, name));

    // Only the first problem is kept, so its reason is worded only then: a
    // path of a million unknown names must not be joined for each of them.
    if (problem)
        problem->clear();
    // False when the caller gave no problem, and false again once one is recorded. The checks
    // below use it both to skip their work and to keep the first reason.
    const auto wanted = [problem] {
        return problem && problem->empty();
    };
    const auto pathText = [&names] {
        std::string text;
        for (const std::string &name : names) {
            if (!text.empty())
                text += ',';
            text += name;
        }
        return "data path " + quotedText(text);
    };
    if (names.size() < 3 && wanted())
        *problem = pathText() + " names fewer than three nodes";
    // Recording a problem makes wanted() false, which also ends this loop at the first unknown
    // node.
    for (size_t i = 0; i < names.size() && wanted(); ++i) {
        if (ids[i] == UnknownNodeId)
            *problem = pathText() + " names unknown node " + quotedText(names[i]);
    }

    DataPath path;
    // front() and back() below need at least one identifier.
    if (names.empty())
        return path;
    path.talkerID = ids.front();
    path.listenerID = ids.back();
    // The nodes between the first and the last are the bridges. Writing i + 1 < size instead of i
    // < size - 1 avoids wrapping around in unsigned arithmetic.
    for (size_t i = 1; i + 1 < ids.size(); ++i) {
        BridgeHop bridge;
        bridge.nodeID = ids[i];
        path.bridges.push_back(bridge);
    }
    // Without a bridge the path goes back with its two ends alone; its ports and buffer counts
    // keep their defaults.
    if (path.bridges.empty())
        return path;

    // Ports of consecutive nodes: talker -> first bridge, bridge -> bridge, last
    // bridge -> listener.
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
        const LinkInfo *link = linkBetween(pre, ids[i], ids[i + 1]);
        if (!link) {
            if (wanted())
                *problem = pathText() + ": no link between " + quotedText(names[i]) + " and "
                           + quotedText(names[i + 1]);
            // The ports at this gap keep their defaults, and the remaining pairs are still
            // resolved, so a caller that passes no problem gets as much of the path as can be
            // built.
            continue;
        }
        // Each link fills the sending side of one node and the receiving side of the next. For
        // talker, S1, S2, listener: link 0 sets path.outport and the inport of S1, link 1 the
        // outport of S1 and the inport of S2, link 2 the outport of S2 and path.inport.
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
    if (wanted()) {
        // Node and port share one 32-bit key, the node in the upper half: node 3 with port 2 is 3
        // * 65536 + 2 = 196610. The cast comes before the shift, as a large identifier shifted as
        // an int would overflow.
        std::unordered_set<uint32_t> ports{uint32_t(path.talkerID) << 16 | path.outport};
        for (const BridgeHop &bridge : path.bridges) {
            if (!ports.insert(uint32_t(bridge.nodeID) << 16 | bridge.outport).second) {
                *problem
                    = pathText() + " passes " + portName(bridge.nodeID, bridge.outport) + " twice";
                break;
            }
        }
    }

    const TopologyIndex &index = pre.topologyIndex;
    // A null count means the index has no host with this identifier, and the path keeps its
    // default count.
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
        // emplace leaves an entry that is already there untouched, so on a clash it->second still
        // describes the first node and the reason can name both.
        const auto [it, fresh] = named.emplace(id, what);
        if (fresh)
            return Success;
        return refuse(pre,
                      "two nodes have nodeID " + std::to_string(id) + ": " + it->second + " and "
                          + what);
    };
    for (const HostInfo &host : pre.hosts) {
        if (const int r = add(host.nodeID, "host " + quotedText(host.hostname)))
            return r;
    }
    for (const SwitchInfo &sw : pre.switches) {
        if (const int r = add(sw.nodeID, "switch " + quotedText(sw.switchname)))
            return r;
    }
    return Success;
}

// The slot length the file gives, 200 us when it gives none.
int readSlotLength(TTPreprocessor &pre, const InputFileTexts &input)
{
    // The default is set first, so the model has a slot length on every way out, a refusal
    // included.
    pre.slotLen = SlotLength;
    if (!input.slotLen)
        return Success;
    const DecimalReading reading = readDecimal(*input.slotLen, MinSlotLength, MaxSlotLength);
    if (reading.kind == DecimalReading::Fits) {
        pre.slotLen = uint32_t(reading.value);
        return Success;
    }
    return refuse(
        pre,
        "slotLen " + quotedText(*input.slotLen)
            + (reading.kind == DecimalReading::OutOfRange ? " is out of range" : " is not a number")
            + " (" + std::to_string(MinSlotLength) + " to " + std::to_string(MaxSlotLength)
            + " microseconds)");
}

} // namespace

// The order of the steps matters. Windows and periods need the slot length, links need the node
// names, data paths need the links, and flows need the finished virtual links. Shared identifiers
// are refused before the links, because from there on nodes are known by number and two of them
// could no longer be told apart.
int buildInputModel(TTPreprocessor &pre, const InputFileTexts &input)
{
    if (const int r = readSlotLength(pre, input))
        return r;
    InputFields fields(pre.warnings);
    for (const HostTexts &host : input.hosts) {
        if (const int r = addHost(pre, fields, host))
            return r;
    }
    for (const SwitchTexts &sw : input.switches) {
        if (const int r = addSwitch(pre, fields, sw))
            return r;
    }
    if (const int r = refuseSharedNodeIds(pre))
        return r;
    for (const LinkTexts &link : input.links) {
        if (const int r = addLink(pre, fields, link))
            return r;
    }
    if (const int r = addVirtualLinks(pre, fields, input.virtualLinks))
        return r;

    std::set<uint16_t> seen;
    std::unordered_map<uint16_t, const VirtualLink *> linkByVlid;
    // The map points into pre.virtualLinks, so that vector must not grow while flows are added;
    // addFlow appends to pre.flows only.
    for (const VirtualLink &link : pre.virtualLinks)
        linkByVlid.emplace(link.vlid, &link);
    // Flows of other types are not planned, and their fields give no warnings.
    size_t position = 0;
    for (const FlowTexts &flow : input.flows) {
        if (!flow.isTimeTriggered())
            continue;
        // position grows only for time-triggered flows, so one that follows a flow of another type
        // at the head of the file is still called the 1st.
        if (const int r = addFlow(pre, fields, flow, ++position, seen, linkByVlid))
            return r;
    }
    return 0;
}

int readInputXml(TTPreprocessor &pre, std::optional<uint32_t> slotLength)
{
    trace("finding vsk_input.xml----------");
    const std::string folder = workingPath(InputFolder);
    if (!isDirectory(folder)) {
        pre.reason = absenceReason(folder, "folder");
        return FileNotFound;
    }
    const std::string file = folder + '/' + InputFileName;
    // This test decides only whether the path is traced. A missing file goes on to readInputFile,
    // whose nonzero code is returned.
    if (isRegularFile(file))
        trace(file);
    InputFileTexts input;
    if (const int r = readInputFile(file, input, pre.reason))
        return r;
    // The given length replaces the file's as text, so it passes the same range check in
    // readSlotLength.
    if (slotLength)
        input.slotLen = std::to_string(*slotLength);
    return buildInputModel(pre, input);
}

} // namespace vivivu
