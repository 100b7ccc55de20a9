/*
 * Carries an input network through the files of a planning run without searching for slots, and
 * times the steps. runFileFloor runs two halves in a fixed order: inputToHs parses the input,
 * builds an InputModel and writes FloorXML/vsk_hs.xml, then hsToPlan reads that file back and
 * writes FloorXML/vsk_output.xml. The halves share no data in memory, just the intermediate file
 * and the FloorTimes they fill. In the plan, the first slot of a window stands in for a chosen
 * slot. Paths are relative, so the current directory decides which network is read.
 */
#include "filefloor.h"

#include "io/xmlfilewriter.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numeric>
#include <tinyxml2.h>
#include <unordered_map>
#include <vector>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLPrinter;

namespace vivivu::bench {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Two bounds: microseconds as windowNumbers reads them from the input, slots once slotWindow has
// converted them. In slots, both ends belong to the window.
struct Window
{
    int start = 0;
    int end = 0;
};

// A switch on a path, with the ports the stream enters and leaves by and the slots in which it may
// send on.
struct Hop
{
    int node = 0;
    int inport = 0;
    int outport = 0;
    Window win;
};

// The way from a talker to one listener. The bridges stand in travel order, and there are none
// when the hosts are linked directly.
struct Path
{
    int talker = 0;
    int outport = 0;
    int buffernum = 0;
    Window tx;
    std::vector<Hop> bridges;
    int listener = 0;
    int inport = 0;
    int listenerBuffernum = 0;
    Window rx;
};

// The period is in microseconds, as in the input; printHs converts it to slots.
struct Flow
{
    int flowID = 0;
    int vlid = 0;
    unsigned period = 0;
    int size = 0;
    std::vector<Path> paths;
};

// One repetition of a flow within the cycle, as read back from the intermediate file. Its windows
// are already shifted by seq periods.
struct Instance
{
    int flowID = 0;
    int seq = 0;
    std::vector<Path> paths;
};

// Accepts a null parent and returns an empty string for a missing or empty element, so the result
// can go straight to atoi or strchr. The text belongs to the document and must not be used after
// it is freed.
const char *textOf(const XMLElement *parent, const char *name)
{
    const XMLElement *e = parent ? parent->FirstChildElement(name) : nullptr;
    const char *text = e ? e->GetText() : nullptr;
    return text ? text : "";
}

// A missing or non-numeric element counts as 0.
int numberOf(const XMLElement *parent, const char *name)
{
    return std::atoi(textOf(parent, name));
}

// Drops quotes anywhere in the text, not just at its ends, so a list of separately quoted names
// becomes a plain comma-separated one.
std::string unquoted(const char *text)
{
    std::string plain;
    for (; *text; ++text) {
        if (*text != '"')
            plain += *text;
    }
    return plain;
}

// The two numbers of "[a,b]".
Window windowNumbers(const char *text)
{
    // Text without a bracket and a comma after it leaves both numbers 0. atoi stops at the first
    // character that is no digit, so the comma and the closing bracket need no handling.
    Window w;
    const char *open = std::strchr(text, '[');
    const char *comma = open ? std::strchr(open, ',') : nullptr;
    if (open && comma) {
        w.start = std::atoi(open + 1);
        w.end = std::atoi(comma + 1);
    }
    return w;
}

// Microseconds to slots: the first slot at or after lo, the last one that
// begins at least 30 µs before hi.
Window slotWindow(const char *text)
{
    // With slots of 200 µs, [500,1000] gives ceil(2.5) = 3 and floor(970 / 200) = 4: slot 3 begins
    // at 600 and slot 4 at 800. A narrow window can hold no slot, and then end is below start:
    // [10,100] gives 1 and 0.
    const Window us = windowNumbers(text);
    return {int(std::ceil(us.start / 200.0)), int(std::floor((us.end - 30) / 200.0))};
}

// Decimal digits without the locale handling of printf, which tinyxml2 uses
// for numbers.
class NumberText
{
public:
    template<typename T>
    explicit NumberText(T value)
    {
        *std::to_chars(text, text + sizeof text - 1, value).ptr = '\0';
    }
    const char *c_str() const { return text; }

private:
    // A 64-bit integer takes at most 20 characters with its sign, which leaves room for the
    // terminator.
    char text[24];
};

// Moves both bounds by `shift` slots: the window 3 to 4 shifted by 5 becomes "[8,9]".
std::string windowText(const Window &w, int shift)
{
    std::string text = "[";
    text += NumberText(w.start + shift).c_str();
    text += ',';
    text += NumberText(w.end + shift).c_str();
    text += ']';
    return text;
}

// Calls f on the direct children of that name, in document order; a null parent has none. The next
// sibling is looked up after f returns, so f must not delete the element it is given.
template<typename F>
void forEachChild(const XMLElement *parent, const char *name, F &&f)
{
    if (!parent)
        return;
    for (const XMLElement *e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name))
        f(e);
}

// Writes elements straight to the file as they are opened and closed, without building a document.
// Opens and closes must pair up, and an attribute has to follow the open of its element directly.
class Printer
{
public:
    explicit Printer(ReplacingFile &file)
        : printer(file)
    {}
    void open(const char *name) { printer.OpenElement(name); }
    void close() { printer.CloseElement(); }
    void attribute(const char *name, const char *value) { printer.PushAttribute(name, value); }
    void leaf(const char *name, const char *text)
    {
        printer.OpenElement(name);
        printer.PushText(text);
        printer.CloseElement();
    }
    void leaf(const char *name, const std::string &text) { leaf(name, text.c_str()); }
    template<typename T>
    void leaf(const char *name, T number)
    {
        // The temporary NumberText lives until the end of this statement, so its text is still
        // valid while it is pushed.
        leaf(name, NumberText(number).c_str());
    }
    void flush() { printer.flush(); }

private:
    BlockPrinter printer;
};

// The input's model, found with hash maps: what preprocessing has to extract.
struct InputModel
{
    // In file order, without the flows whose period is 0.
    std::vector<Flow> flows;
    // Least common multiple of the periods in microseconds; 0 when there are no flows.
    uint64_t cycle = 0;
};

// Works in passes that build on each other: node names to identifiers, links to port pairs,
// virtual links to paths, and last the flows, which copy their paths and add windows. Moving a
// pass ahead of one it looks things up in would yield unknown nodes, zero ports or flows without
// paths.
InputModel readInput(const XMLDocument &doc)
{
    const XMLElement *root = doc.FirstChildElement();
    const XMLElement *topology = root ? root->FirstChildElement("topology") : nullptr;
    std::unordered_map<std::string, int> ids;
    std::unordered_map<int, int> hostBuffers;
    forEachChild(topology ? topology->FirstChildElement("hosts") : nullptr,
                 "host",
                 [&](const XMLElement *e) {
                     const int id = numberOf(e, "nodeID");
                     // emplace keeps the first identifier when a name occurs twice.
                     ids.emplace(unquoted(textOf(e, "hostname")), id);
                     hostBuffers[id] = numberOf(e->FirstChildElement("opts"), "buffernum");
                 });
    forEachChild(topology ? topology->FirstChildElement("switches") : nullptr,
                 "switch",
                 [&](const XMLElement *e) {
                     ids.emplace(unquoted(textOf(e, "switchname")), numberOf(e, "nodeID"));
                 });
    // An unknown name becomes 65535, which still fits the 16 bits a node has in the link key
    // below.
    const auto idOf = [&ids](const std::string &name) {
        const auto it = ids.find(name);
        return it == ids.end() ? 65535 : it->second;
    };
    // (from << 16 | to) -> (port at from, port at to)
    std::unordered_map<uint32_t, std::pair<int, int>> ports;
    forEachChild(topology ? topology->FirstChildElement("links") : nullptr,
                 "link",
                 [&](const XMLElement *e) {
                     const uint32_t a = uint32_t(idOf(unquoted(textOf(e, "srcnode"))));
                     const uint32_t b = uint32_t(idOf(unquoted(textOf(e, "dstnode"))));
                     const int pa = numberOf(e, "srcport");
                     const int pb = numberOf(e, "dstport");
                     // Stored in both directions, because a path may cross the link either way. A
                     // link from port 2 of node 1 to port 3 of node 5 gives (2, 3) for 1 to 5 and
                     // (3, 2) for 5 to 1. A later link between the same nodes replaces the pair.
                     ports[a << 16 | b] = {pa, pb};
                     ports[b << 16 | a] = {pb, pa};
                 });

    std::unordered_map<int, std::vector<Path>> virtualLinks;
    forEachChild(root ? root->FirstChildElement("virtuallinks") : nullptr,
                 "virtuallink",
                 [&](const XMLElement *e) {
                     // Virtual links that repeat a vlid add their paths to the same list.
                     std::vector<Path> &paths = virtualLinks[numberOf(e, "vlid")];
                     forEachChild(e, "datapath", [&](const XMLElement *d) {
                         std::vector<int> nodes;
                         const std::string text = unquoted(d->GetText() ? d->GetText() : "");
                         // The bound includes the text's size, so even an empty text yields one
                         // node and front() and back() below are valid. For "a,b", `from` goes 0,
                         // 2, 4 and the loop ends with two nodes.
                         for (size_t from = 0; from <= text.size();) {
                             size_t comma = text.find(',', from);
                             if (comma == std::string::npos)
                                 comma = text.size();
                             nodes.push_back(idOf(text.substr(from, comma - from)));
                             from = comma + 1;
                         }
                         Path path;
                         path.talker = nodes.front();
                         path.listener = nodes.back();
                         path.buffernum = hostBuffers[path.talker];
                         path.listenerBuffernum = hostBuffers[path.listener];
                         for (size_t i = 1; i + 1 < nodes.size(); ++i)
                             path.bridges.push_back({nodes[i], 0, 0, {}});
                         // Link i supplies the output port of node i and the input port of node i
                         // + 1; at the two ends these are the path's own ports. For h1,s1,h2, the
                         // first link sets path.outport and bridges[0].inport, the second
                         // bridges[0].outport and path.inport.
                         for (size_t i = 0; i + 1 < nodes.size(); ++i) {
                             const auto it
                                 = ports.find(uint32_t(nodes[i]) << 16 | uint32_t(nodes[i + 1]));
                             // Nodes without a link between them get port 0 on both sides.
                             const std::pair<int, int> p
                                 = it == ports.end() ? std::pair<int, int>() : it->second;
                             (i == 0 ? path.outport : path.bridges[i - 1].outport) = p.first;
                             (i + 2 == nodes.size() ? path.inport : path.bridges[i].inport)
                                 = p.second;
                         }
                         paths.push_back(std::move(path));
                     });
                 });

    InputModel model;
    forEachChild(
        root ? root->FirstChildElement("flows") : nullptr, "flow", [&](const XMLElement *e) {
            Flow flow;
            flow.flowID = numberOf(e, "flowID");
            flow.vlid = numberOf(e, "vlid");
            flow.period = unsigned(numberOf(e, "period"));
            flow.size = numberOf(e, "size");
            // A copy, since flows may share a virtual link and the windows set below belong to
            // this flow alone. An unknown vlid gives a flow without paths.
            flow.paths = virtualLinks[flow.vlid];
            const Window tx = slotWindow(textOf(e->FirstChildElement("talker"), "txwin"));
            for (Path &path : flow.paths)
                path.tx = tx;
            forEachChild(e->FirstChildElement("listeners"), "listener", [&](const XMLElement *l) {
                const int id = idOf(unquoted(textOf(l, "name")));
                const Window rx = slotWindow(textOf(l, "rxwin"));
                // Several paths may end at the same listener, so the search goes on after a match.
                // A path whose listener is not listed keeps the window 0 to 0.
                for (Path &path : flow.paths) {
                    if (path.listener == id)
                        path.rx = rx;
                }
            });
            // Has to follow the listeners, whose rx.end closes the window of the bridges too. Each
            // bridge may start one slot after the node before it: with the talker at slot 3, the
            // bridges start at 4, 5 and so on.
            for (Path &path : flow.paths) {
                for (size_t i = 0; i < path.bridges.size(); ++i)
                    path.bridges[i].win = {tx.start + int(i) + 1, path.rx.end};
            }
            // A period of 0 would be a divisor in printHs and would turn the cycle into 0.
            if (flow.period > 0) {
                // The first period is taken as it is, because the least common multiple with 0 is
                // 0. Periods of 1000 and 1500 µs make a cycle of 3000.
                model.cycle
                    = model.cycle ? std::lcm(model.cycle, uint64_t(flow.period)) : flow.period;
                model.flows.push_back(std::move(flow));
            }
        });
    return model;
}

// `shift` is in slots and moves every window of the path. Bridges are written with the talker's
// buffernum, while the listener has its own.
void printHsPath(Printer &out, const Path &path, int shift)
{
    out.open("path");
    out.open("talker");
    out.leaf("nodeID", path.talker);
    out.leaf("outport", path.outport);
    out.leaf("schedtxwin", windowText(path.tx, shift));
    out.leaf("buffernum", path.buffernum);
    out.close();
    for (const Hop &hop : path.bridges) {
        out.open("bridge");
        out.leaf("nodeID", hop.node);
        out.leaf("inport", hop.inport);
        out.leaf("outport", hop.outport);
        out.leaf("schedtxwin", windowText(hop.win, shift));
        out.leaf("buffernum", path.buffernum);
        out.close();
    }
    out.open("listener");
    out.leaf("nodeID", path.listener);
    out.leaf("inport", path.inport);
    out.leaf("schedrxwin", windowText(path.rx, shift));
    out.leaf("buffernum", path.listenerBuffernum);
    out.close();
    out.close();
}

// Writes one Instance for each repetition of a flow in the cycle. The cycle goes out in
// microseconds, but periods and windows in slots.
void printHs(ReplacingFile &file, const InputModel &model)
{
    Printer out(file);
    out.open("vsk_hs");
    out.attribute("xmlns", "urn:ietf:params:xml:ns:yang:vsk_hs");
    out.leaf("slotLen", 200);
    out.leaf("schedCycle", model.cycle);
    out.open("flows");
    for (const Flow &flow : model.flows) {
        // Consecutive flows with one flowID would share a flow element; the
        // generated networks have unique identifiers.
        out.open("flow");
        const int periodSlots = int(flow.period / 200);
        // The cycle is a multiple of the period, so the division is exact. A period of 1000 µs in
        // a cycle of 3000 gives three instances, shifted by 0, 5 and 10 slots.
        for (uint64_t seq = 0; seq < model.cycle / flow.period; ++seq) {
            out.open("Instance");
            out.leaf("flowID", flow.flowID);
            out.leaf("vlid", flow.vlid);
            out.leaf("seq", int(seq));
            out.leaf("period", periodSlots);
            out.leaf("size", flow.size);
            out.open("path_schedwin");
            for (const Path &path : flow.paths)
                printHsPath(out, path, int(seq) * periodSlots);
            out.close();
            out.close();
        }
        out.close();
    }
    out.close();
    out.close();
    out.flush();
}

// Flattens the flow elements into one list in file order; printPlan regroups it by flowID. The
// instances hold plain numbers and no pointers into the document, which can therefore be freed
// afterwards.
std::vector<Instance> readHs(const XMLDocument &doc, unsigned &cycle)
{
    std::vector<Instance> instances;
    const XMLElement *root = doc.FirstChildElement();
    // atoll, since a cycle in microseconds can exceed the range of int.
    cycle = unsigned(std::atoll(textOf(root, "schedCycle")));
    forEachChild(
        root ? root->FirstChildElement("flows") : nullptr, "flow", [&](const XMLElement *f) {
            forEachChild(f, "Instance", [&](const XMLElement *e) {
                Instance instance;
                instance.flowID = numberOf(e, "flowID");
                instance.seq = numberOf(e, "seq");
                forEachChild(
                    e->FirstChildElement("path_schedwin"), "path", [&](const XMLElement *p) {
                        Path path;
                        const XMLElement *talker = p->FirstChildElement("talker");
                        path.talker = numberOf(talker, "nodeID");
                        path.outport = numberOf(talker, "outport");
                        path.tx = windowNumbers(textOf(talker, "schedtxwin"));
                        path.buffernum = numberOf(talker, "buffernum");
                        forEachChild(p, "bridge", [&](const XMLElement *b) {
                            path.bridges.push_back({numberOf(b, "nodeID"),
                                                    numberOf(b, "inport"),
                                                    numberOf(b, "outport"),
                                                    windowNumbers(textOf(b, "schedtxwin"))});
                        });
                        const XMLElement *listener = p->FirstChildElement("listener");
                        path.listener = numberOf(listener, "nodeID");
                        path.inport = numberOf(listener, "inport");
                        path.rx = windowNumbers(textOf(listener, "schedrxwin"));
                        instance.paths.push_back(std::move(path));
                    });
                instances.push_back(std::move(instance));
            });
        });
    return instances;
}

// Uses the start of each window as the slot. Paths of one instance can share hops and listeners,
// so both are written once, at their first occurrence.
void printPlanInstance(Printer &out, const Instance &instance)
{
    out.open("Instance");
    out.leaf("flowID", instance.flowID);
    out.leaf("seq", instance.seq);
    out.open("path_slot");
    // The talker is taken from the first path; readInput gave the paths of a flow the same tx
    // window.
    if (!instance.paths.empty()) {
        const Path &first = instance.paths.front();
        out.open("talker");
        out.leaf("nodeID", first.talker);
        out.leaf("outport", first.outport);
        out.leaf("txslotID", unsigned(first.tx.start));
        out.close();
    }
    out.open("bridges");
    // Points into instance.paths, which stays unchanged while it is printed.
    std::vector<const Hop *> written;
    for (const Path &path : instance.paths) {
        // A bridge receives in the slot in which the node before it sends. With the talker at 3
        // and bridges at 4 and 5, the first bridge gets rx 3 and tx 4, the second rx 4 and tx 5.
        int arrival = path.tx.start;
        for (const Hop &hop : path.bridges) {
            bool seen = false;
            // The ports count as well as the node, so a switch that forwards a multicast flow
            // through two ports gets two bridge elements.
            for (const Hop *w : written)
                seen = seen
                       || (w->node == hop.node && w->inport == hop.inport
                           && w->outport == hop.outport);
            if (!seen) {
                written.push_back(&hop);
                out.open("bridge");
                out.leaf("nodeID", hop.node);
                out.leaf("inport", hop.inport);
                out.leaf("rxslotID", unsigned(arrival));
                out.leaf("outport", hop.outport);
                out.leaf("txslotID", unsigned(hop.win.start));
                out.close();
            }
            // Also runs for a hop that was skipped as already written; otherwise the first new hop
            // after a shared stretch would get the wrong receive slot.
            arrival = hop.win.start;
        }
    }
    out.close();
    out.open("listeners");
    std::vector<const Path *> listeners;
    for (const Path &path : instance.paths) {
        bool seen = false;
        for (const Path *l : listeners)
            seen = seen || (l->listener == path.listener && l->inport == path.inport);
        if (seen)
            continue;
        listeners.push_back(&path);
        out.open("listener");
        out.leaf("nodeID", path.listener);
        out.leaf("inport", path.inport);
        out.leaf("rxslotID", unsigned(path.rx.start));
        out.close();
    }
    out.close();
    out.close();
    out.close();
}

void printPlan(ReplacingFile &file, const std::vector<Instance> &instances, unsigned cycle)
{
    Printer out(file);
    out.open("vsk_output");
    out.attribute("xmlns", "urn:ietf:params:xml:ns:yang:vsk_output");
    out.leaf("schedCycle", cycle);
    out.leaf("slotLen", 200u);
    out.open("flows");
    for (size_t i = 0; i < instances.size(); ++i) {
        // Instances of a flow are neighbours in the list, so a change of flowID starts a new flow
        // element. The IDs 1, 1, 2 give two elements, the first with two instances.
        if (i == 0 || instances[i].flowID != instances[i - 1].flowID) {
            if (i > 0)
                out.close();
            out.open("flow");
        }
        printPlanInstance(out, instances[i]);
    }
    // The loop closes a flow when the next one starts, so the last is still open here; with no
    // instances none was opened.
    if (!instances.empty())
        out.close();
    out.close();
    out.close();
    out.flush();
}

// Streams a file with `print` through the replacing writer, as the engine
// writes its files; false with *error when it cannot be written.
template<typename Print>
bool printFile(const std::string &path, std::string *error, Print &&print)
{
    ReplacingFile file(path);
    if (file.ok())
        print(file);
    // Called even when the file could not be opened, so both kinds of failure are reported in one
    // place.
    if (!file.commit()) {
        *error = "cannot write " + path + ": " + file.error();
        return false;
    }
    return true;
}

// The preprocessing half: parse the input, write the intermediate file. Its
// memory is released before the planning half starts, as between the phases.
bool inputToHs(FloorTimes &times, std::string *error)
{
    const Clock::time_point start = Clock::now();
    // Held by pointer so that it can be freed before the function ends, within the measured time.
    auto input = std::make_unique<XMLDocument>();
    if (input->LoadFile("ResourceXML/vsk_input.xml") != tinyxml2::XML_SUCCESS) {
        *error = "cannot parse ResourceXML/vsk_input.xml";
        return false;
    }
    times.parseInput = secondsSince(start);

    const Clock::time_point writing = Clock::now();
    // Building the model counts towards writeHs; parseInput covers loading the document alone.
    auto model = std::make_unique<InputModel>(readInput(*input));
    if (!printFile("FloorXML/vsk_hs.xml", error, [&](ReplacingFile &f) { printHs(f, *model); }))
        return false;
    model.reset();
    input.reset();
    times.writeHs = secondsSince(writing);
    return true;
}

// The planning half: read the intermediate file back, write the plan file.
bool hsToPlan(FloorTimes &times, std::string *error)
{
    const Clock::time_point start = Clock::now();
    auto hs = std::make_unique<XMLDocument>();
    if (hs->LoadFile("FloorXML/vsk_hs.xml") != tinyxml2::XML_SUCCESS) {
        *error = "cannot parse FloorXML/vsk_hs.xml";
        return false;
    }
    unsigned cycle = 0;
    auto instances = std::make_unique<std::vector<Instance>>(readHs(*hs, cycle));
    // Freed before the clock is read, so readHs covers parsing, extracting the instances and
    // releasing the document.
    hs.reset();
    times.readHs = secondsSince(start);

    const Clock::time_point writing = Clock::now();
    if (!printFile("FloorXML/vsk_output.xml", error, [&](ReplacingFile &f) {
            printPlan(f, *instances, cycle);
        }))
        return false;
    instances.reset();
    times.writePlan = secondsSince(writing);
    return true;
}

} // namespace

// Needs ResourceXML/vsk_input.xml in the current directory. On failure it returns false, and times
// taken before that point remain set. `error` may be null; the helpers write through it unchecked,
// so it is pointed at a local string first.
bool runFileFloor(FloorTimes &times, std::string *error)
{
    std::string ignored;
    if (!error)
        error = &ignored;
    // Passing an error code keeps create_directories from throwing on a file system error. The
    // code is not looked at here; writing the files reports its own failure.
    std::error_code ec;
    std::filesystem::create_directories("FloorXML", ec);
    // The second half reads what the first wrote, so it is skipped when the first fails.
    return inputToHs(times, error) && hsToPlan(times, error);
}

} // namespace vivivu::bench
