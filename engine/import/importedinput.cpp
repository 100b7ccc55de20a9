/*
 * Converts an ImportedNetwork into the strings of an InputFileTexts. A short-lived builder holds
 * references to the caller's network, settings and report, settles the node names as it is
 * constructed, then adds links, nodes and streams in that order and picks the slot length last.
 * Each step leaves totals for a later one: links count the ports that switches print and find the
 * slowest rate, and accepted streams leave their periods and largest frame for the slot length. A
 * stream that does not fit whole microseconds is noted in the report and skipped, while the rest
 * of the network still goes through.
 */
#include "import/importedinput.h"

#include "import/slotlengthchoice.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace vivivu {

namespace {

constexpr const char *DefaultMtu = "1500";

// Rounds towards positive infinity for a positive divisor. Plain division truncates towards zero,
// which already rounds a negative value up, so only the other branch needs the added divisor - 1:
// 1500 by 1000 gives 2, -1500 gives -1.
int64_t ceilDiv(int64_t value, int64_t divisor)
{
    return value >= 0 ? (value + divisor - 1) / divisor : -((-value) / divisor);
}

// The mirror of ceilDiv, rounding towards negative infinity: 1500 by 1000 gives 1, -1500 gives -2.
// A bound of -500 ns thus becomes -1 and not 0, so the checks for a negative bound still see it.
int64_t floorDiv(int64_t value, int64_t divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Puts the low two bytes of the identifier in the last two groups: node 258 gets
// 00:00:00:00:01:02. The text is 17 characters, so the buffer of 18 just holds it with its
// terminator.
std::string macOf(size_t nodeId)
{
    char text[18];
    std::snprintf(text,
                  sizeof text,
                  "00:00:00:00:%02x:%02x",
                  unsigned(nodeId >> 8) & 0xffu,
                  unsigned(nodeId) & 0xffu);
    return text;
}

// Never returns an empty string, which lets uniqueNames use an empty entry to mean that a node has
// no name yet.
std::string withoutCommasAndQuotes(const std::string &name)
{
    std::string clean = name;
    std::replace(clean.begin(), clean.end(), ',', '_');
    std::replace(clean.begin(), clean.end(), '"', '_');
    return clean.empty() ? "node" : clean;
}

// The names the input file gives the nodes. A name that is fine and not taken
// by an earlier node stays, so a rename never pushes a good name aside.
std::vector<std::string> uniqueNames(const std::vector<ImportedNode> &nodes, ImportReport &report)
{
    std::vector<std::string> names(nodes.size());
    std::set<std::string> taken;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::string &name = nodes[i].name;
        if (withoutCommasAndQuotes(name) == name && taken.insert(name).second)
            names[i] = name;
    }
    // The second pass names the nodes left empty by the first, when every name that can stay is
    // already taken. With nodes "a,b" and "a_b", the second keeps its name and the first, cleaned
    // to the same text, becomes "a_b_2". The loop ends on the first suffix that the set accepts,
    // so the results are unique among themselves too.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!names[i].empty())
            continue;
        const std::string base = withoutCommasAndQuotes(nodes[i].name);
        std::string name = base;
        for (int suffix = 2; !taken.insert(name).second; ++suffix)
            name = base + "_" + std::to_string(suffix);
        names[i] = name;
        report.renames.push_back({nodes[i].name, name});
    }
    return names;
}

std::string windowText(int64_t lowNs, int64_t highNs)
{
    return "[" + std::to_string(lowNs) + " ns, " + std::to_string(highNs) + " ns]";
}

// The times of one stream after rounding. There is no lower receive bound because addStream writes
// it as 0.
struct StreamWindows
{
    int64_t periodUs = 0;
    int64_t sendLowUs = 0;
    int64_t sendHighUs = 0;
    int64_t receiveHighUs = 0;
};

// The stream in whole microseconds, or why it cannot be expressed so.
std::string expressInMicroseconds(const ImportedStream &stream, StreamWindows &windows)
{
    if (!stream.notExpressible.empty())
        return stream.notExpressible;
    if (stream.periodNs <= 0 || stream.periodNs % 1000 != 0)
        return "its period " + std::to_string(stream.periodNs)
               + " ns is not a positive whole number of microseconds";
    if (stream.sizeBytes <= 0)
        return "its frame size " + std::to_string(stream.sizeBytes) + " is not positive";
    // Lower bounds round up and upper bounds round down, so a window can only shrink: 1500 to 3500
    // ns becomes 2 to 3 us, while 1200 to 1800 ns becomes 2 to 1 and is refused below as empty.
    // The fields are filled before those checks, so the caller may use them only when the returned
    // reason is empty.
    windows.periodUs = stream.periodNs / 1000;
    windows.sendLowUs = ceilDiv(stream.sendLowNs, 1000);
    windows.sendHighUs = floorDiv(stream.sendHighNs, 1000);
    windows.receiveHighUs = floorDiv(stream.receiveHighNs, 1000);
    if (windows.sendLowUs > windows.sendHighUs || windows.sendLowUs < 0)
        return "its send window " + windowText(stream.sendLowNs, stream.sendHighNs)
               + " holds no whole microsecond at or after 0";
    if (windows.receiveHighUs < 0)
        return "its receive window " + windowText(0, stream.receiveHighNs)
               + " holds no whole microsecond";
    return {};
}

// Builds the input file's texts section by section; each section reports
// what it decided.
class InputBuilder
{
public:
    InputBuilder(const ImportedNetwork &network,
                 const ImportSettings &settings,
                 ImportReport &report)
        : network(network)
        , settings(settings)
        , report(report)
        , names(uniqueNames(network.nodes, report))
        , portCount(network.nodes.size(), 0)
    {}

    InputFileTexts build()
    {
        // Links must come before nodes, since addNodes prints the port counts that addLinks
        // raises. The slot length comes after both links and streams because it is chosen from
        // what they gathered. The steps append to the members, so a builder serves for one call.
        addLinks();
        addNodes();
        for (const ImportedStream &stream : network.streams)
            addStream(stream);
        report.defaulted("flow receive window start", "0");
        chooseSlotLength();
        report.hosts = input.hosts.size();
        report.switches = input.switches.size();
        report.links = input.links.size();
        report.virtualLinks = input.virtualLinks.size();
        report.flows = input.flows.size();
        return input;
    }

private:
    void addLinks();
    void addNodes();
    void addStream(const ImportedStream &stream);
    void chooseSlotLength();

    const ImportedNetwork &network;
    const ImportSettings &settings;
    ImportReport &report;
    const std::vector<std::string> names;
    std::vector<int> portCount;
    int64_t slowestMbps = 0;
    std::vector<int64_t> periodsUs;
    int64_t largestFrame = 0;
    InputFileTexts input;
};

void InputBuilder::addLinks()
{
    for (const ImportedLink &link : network.links) {
        LinkTexts texts;
        texts.srcnode = names[size_t(link.from)];
        texts.dstnode = names[size_t(link.to)];
        // Counting before printing makes ports start at 1. With links 0-1 and 0-2, node 0 uses
        // ports 1 and 2, and nodes 1 and 2 each use port 1. The final count is also the node's
        // number of ports.
        texts.srcport = std::to_string(++portCount[size_t(link.from)]);
        texts.dstport = std::to_string(++portCount[size_t(link.to)]);
        texts.bandwidth = std::to_string(link.bandwidthMbps);
        input.links.push_back(texts);
        // Zero means that no rate has been seen yet, so links without a positive bandwidth are
        // left out of the minimum.
        if (link.bandwidthMbps > 0 && (slowestMbps == 0 || link.bandwidthMbps < slowestMbps))
            slowestMbps = link.bandwidthMbps;
    }
}

// Hosts first, then switches, each in file order, numbered as they come.
void InputBuilder::addNodes()
{
    const std::string buffernum = std::to_string(settings.buffernum);
    for (const bool switches : {false, true}) {
        for (size_t i = 0; i < network.nodes.size(); ++i) {
            if (network.nodes[i].isSwitch != switches)
                continue;
            // The identifier is the number of nodes already added, so it runs on from hosts to
            // switches. For a file listing S, A, B with S a switch, A gets 0, B gets 1 and S gets
            // 2. Names and port counts are still looked up by the file index i, not by this
            // identifier.
            const size_t nodeId = input.hosts.size() + input.switches.size();
            const std::string id = std::to_string(nodeId);
            if (switches)
                input.switches.push_back({names[i],
                                          id,
                                          macOf(nodeId),
                                          std::to_string(portCount[i]),
                                          DefaultMtu,
                                          buffernum});
            else
                input.hosts.push_back({names[i], id, macOf(nodeId), DefaultMtu, buffernum});
        }
    }
    report.defaulted("node MAC", "00:00:00:00:hi:lo of the node identifier");
    report.defaulted("node MTU", DefaultMtu);
    report.defaulted("node buffernum", buffernum);
}

void InputBuilder::addStream(const ImportedStream &stream)
{
    StreamWindows windows;
    const std::string why = expressInMicroseconds(stream, windows);
    // Leaving before anything is appended keeps the virtual link numbers consecutive and keeps a
    // refused stream's period and size out of the slot length choice.
    if (!why.empty()) {
        report.unexpressed.push_back({stream.name, why});
        return;
    }
    VirtualLinkTexts virtualLink;
    virtualLink.vlid = std::to_string(input.virtualLinks.size() + 1);
    for (const std::vector<int> &path : stream.paths) {
        std::vector<std::string> hops;
        for (const int node : path)
            hops.push_back(names[size_t(node)]);
        virtualLink.datapaths.push_back(hops);
    }
    FlowTexts flow;
    flow.type = "TT";
    flow.period = std::to_string(windows.periodUs);
    flow.size = std::to_string(stream.sizeBytes);
    flow.vlid = virtualLink.vlid;
    flow.talkerName = names[size_t(stream.talker)];
    flow.txwin = {std::to_string(windows.sendLowUs), std::to_string(windows.sendHighUs)};
    // The last node of a path is its listener, so each path must hold at least one node.
    for (const std::vector<int> &path : stream.paths)
        flow.listeners.push_back(
            {names[size_t(path.back())], {"0", std::to_string(windows.receiveHighUs)}});
    // The copies differ only in flowID, which counts across all streams. A first stream of two
    // frames takes flows 1 and 2 on virtual link 1, and the next stream starts at flow 3 on
    // virtual link 2.
    for (int frame = 0; frame < stream.framesPerPeriod; ++frame) {
        flow.flowID = std::to_string(input.flows.size() + 1);
        input.flows.push_back(flow);
    }
    input.virtualLinks.push_back(std::move(virtualLink));
    periodsUs.push_back(windows.periodUs);
    largestFrame = std::max(largestFrame, stream.sizeBytes);
}

void InputBuilder::chooseSlotLength()
{
    if (settings.slotLengthUs) {
        report.slotLengthUs = *settings.slotLengthUs;
        report.slotLengthReason = "as given";
    } else {
        // The namespace is spelled out because the member function of the same name would hide the
        // free function. A length given in the settings skips this branch, and with it the warning
        // about the largest frame.
        const SlotLengthChoice choice
            = vivivu::chooseSlotLength(periodsUs, largestFrame, slowestMbps);
        report.slotLengthUs = choice.us;
        report.slotLengthReason = choice.reason;
        if (!choice.holdsLargestFrame)
            report.warnings.push_back("the slot length " + std::to_string(choice.us)
                                      + " us does not hold the largest frame");
    }
    // The text is set only for a length other than SlotLength; otherwise slotLen keeps its initial
    // state.
    if (report.slotLengthUs != SlotLength)
        input.slotLen = std::to_string(report.slotLengthUs);
}

} // namespace

InputFileTexts
importedInput(const ImportedNetwork &network, const ImportSettings &settings, ImportReport &report)
{
    return InputBuilder(network, settings, report).build();
}

} // namespace vivivu
