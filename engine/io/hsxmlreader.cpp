#include "io/hsxml.h"

#include "core/numbertext.h"
#include "core/reasonwording.h"
#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "core/workingfiles.h"
#include "io/xmltext.h"

#include <tinyxml2.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace vivivu {

namespace {

using tinyxml2::XMLElement;

// Reads one instance element; an empty text when it is complete, otherwise the
// name of what is missing.
class InstanceReader
{
public:
    std::string read(const XMLElement &e, TTStreamInstance &instance)
    {
        const XMLElement *flowID = e.FirstChildElement("flowID");
        const XMLElement *vlid = e.FirstChildElement("vlid");
        const XMLElement *seq = e.FirstChildElement("seq");
        const XMLElement *size = e.FirstChildElement("size");
        const XMLElement *period = e.FirstChildElement("period");
        const XMLElement *paths = e.FirstChildElement("path_schedwin");
        if (!flowID || !vlid || !seq || !size || !period || !paths)
            return "an Instance without flowID, vlid, seq, size, period or path_schedwin";
        instance.flowID = uint16_t(number(*flowID));
        instance.vlid = uint16_t(number(*vlid));
        instance.seq = uint16_t(number(*seq));
        instance.size = uint16_t(number(*size));
        instance.period = uint32_t(number(*period));
        current = &instance;
        std::string missing;
        forEachRepeated(*paths, "path", [&](const XMLElement &p) {
            DataPath path;
            missing = readPath(p, path);
            if (!missing.empty())
                return 1;
            instance.paths.push_back(std::move(path));
            return 0;
        });
        if (missing.empty() && instance.paths.empty())
            missing = "a path_schedwin without path";
        return missing;
    }

private:
    static int64_t number(const XMLElement &e) { return parseLeadingInt64(elementText(e)); }

    const TTStreamInstance *current = nullptr; // the instance being read

    // A window "[start,end]"; empty when it is one, otherwise what is wrong
    // with it (`what` names it: "a talker schedtxwin").
    std::string window(const XMLElement *e, SlotWindow &w, const char *what) const
    {
        const std::optional<WindowTexts> parts
            = e ? splitWindowText(elementText(*e)) : std::optional<WindowTexts>();
        if (!parts)
            return std::string(what) + " that is not of the form [start,end]";
        const int64_t start = parseLeadingInt64(parts->lo);
        const int64_t end = parseLeadingInt64(parts->hi);
        const auto fits = [](int64_t v) {
            return v >= std::numeric_limits<int32_t>::min()
                   && v <= std::numeric_limits<int32_t>::max();
        };
        if (!fits(start) || !fits(end))
            return instanceName(*current) + ": " + what + " " + quotedText(elementText(*e))
                   + " does not fit the slot numbers -2147483648..2147483647";
        w = SlotWindow::fromStartEnd(int32_t(start), int32_t(end));
        return {};
    }

    // The children a hop must have; false when one is absent.
    static bool has(const XMLElement &e, std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            if (!e.FirstChildElement(name))
                return false;
        }
        return true;
    }

    static uint16_t u16(const XMLElement &e, const char *name)
    {
        return uint16_t(number(*e.FirstChildElement(name)));
    }

    // Buffer counts of bridges and listeners are not needed for planning; a file
    // without them is still complete.
    static uint16_t optionalU16(const XMLElement &e, const char *name)
    {
        const XMLElement *child = e.FirstChildElement(name);
        return child ? uint16_t(number(*child)) : 0;
    }

    std::string readPath(const XMLElement &p, DataPath &path)
    {
        const XMLElement *talker = p.FirstChildElement("talker");
        if (!talker || !has(*talker, {"nodeID", "outport", "schedtxwin", "buffernum"}))
            return "a path whose talker lacks nodeID, outport, schedtxwin or buffernum";
        path.talkerID = u16(*talker, "nodeID");
        path.outport = u16(*talker, "outport");
        path.buffernum = u16(*talker, "buffernum");
        if (std::string wrong
            = window(talker->FirstChildElement("schedtxwin"), path.txWin, "a talker schedtxwin");
            !wrong.empty())
            return wrong;

        for (const XMLElement *b = p.FirstChildElement("bridge"); b;
             b = b->NextSiblingElement("bridge")) {
            if (!has(*b, {"nodeID", "inport", "outport", "schedtxwin"}))
                return "a bridge without nodeID, inport, outport or schedtxwin";
            BridgeHop bridge;
            bridge.nodeID = u16(*b, "nodeID");
            bridge.inport = u16(*b, "inport");
            bridge.outport = u16(*b, "outport");
            bridge.buffernum = optionalU16(*b, "buffernum");
            if (std::string wrong
                = window(b->FirstChildElement("schedtxwin"), bridge.win, "a bridge schedtxwin");
                !wrong.empty())
                return wrong;
            path.bridges.push_back(bridge);
        }
        if (path.bridges.empty())
            return "a path without bridge";
        // A path that leaves one node through one port twice cannot transmit
        // there in two slots.
        std::unordered_set<uint32_t> ports{uint32_t(path.talkerID) << 16 | path.outport};
        for (const BridgeHop &bridge : path.bridges) {
            if (!ports.insert(uint32_t(bridge.nodeID) << 16 | bridge.outport).second)
                return instanceName(*current) + ": a path passes "
                       + portName(bridge.nodeID, bridge.outport) + " twice";
        }

        const XMLElement *listener = p.FirstChildElement("listener");
        if (!listener || !has(*listener, {"nodeID", "inport", "schedrxwin"}))
            return "a path whose listener lacks nodeID, inport or schedrxwin";
        path.listenerID = u16(*listener, "nodeID");
        path.inport = u16(*listener, "inport");
        path.listenerBufferNum = optionalU16(*listener, "buffernum");
        if (std::string wrong = window(
                listener->FirstChildElement("schedrxwin"), path.rxWin, "a listener schedrxwin");
            !wrong.empty())
            return wrong;
        return {};
    }
};

} // namespace

namespace {

// Where the instance elements of an intermediate file lie in its text: in the
// document's first element, its first child named flows; there, the children
// from the first one named flow on; in each of these, the children from the
// first one named Instance on (the elements the reader takes). The scan knows
// elements with quoted attributes, comments, CDATA sections and processing
// instructions; anything else, or tags that do not match, and it gives up.
class InstanceScan
{
public:
    struct Range
    {
        size_t begin;
        size_t end;
    };

    // True when the text was understood: `instances` then holds the ranges in
    // document order and `skeleton` the text without them.
    bool run(std::string_view text)
    {
        this->text = text;
        size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        size_t copied = 0; // the skeleton holds text[0, copied) less the instances
        bool rootSeen = false;
        std::vector<Frame> stack;
        while (pos < text.size()) {
            const size_t open = text.find('<', pos);
            const size_t textEnd = open == std::string_view::npos ? text.size() : open;
            if (stack.empty() && !blank(text.substr(pos, textEnd - pos)))
                return false;
            if (open == std::string_view::npos)
                break;
            const std::string_view rest = text.substr(open);
            size_t end;
            if (starts(rest, "<?"))
                end = after(open, "?>");
            else if (starts(rest, "<!--"))
                end = after(open, "-->");
            else if (starts(rest, "<![CDATA["))
                end = stack.empty() ? std::string_view::npos : after(open, "]]>");
            else if (starts(rest, "<!"))
                return false;
            else if (starts(rest, "</")) {
                size_t nameEnd = open + 2;
                while (nameEnd < text.size() && !space(text[nameEnd]) && text[nameEnd] != '>')
                    ++nameEnd;
                end = nameEnd;
                while (end < text.size() && space(text[end]))
                    ++end;
                if (end >= text.size() || text[end] != '>' || stack.empty()
                    || stack.back().name != text.substr(open + 2, nameEnd - open - 2))
                    return false;
                ++end;
                const bool closesInstance = stack.back().role == Role::Instance;
                stack.pop_back();
                if (closesInstance) {
                    instances.push_back({instanceBegin, end});
                    copied = end;
                }
            } else {
                size_t nameEnd = open + 1;
                while (nameEnd < text.size() && !space(text[nameEnd]) && text[nameEnd] != '/'
                       && text[nameEnd] != '>')
                    ++nameEnd;
                if (nameEnd == open + 1)
                    return false;
                bool empty = false;
                end = tagEnd(nameEnd, empty);
                if (end == std::string_view::npos)
                    return false;
                Frame frame{text.substr(open + 1, nameEnd - open - 1), Role::Other, false};
                if (stack.empty()) {
                    frame.role = rootSeen ? Role::Other : Role::Root;
                    rootSeen = true;
                } else {
                    frame.role = roleIn(stack.back(), frame.name);
                }
                if (frame.role == Role::Instance) {
                    skeleton.append(text.substr(copied, open - copied));
                    instanceBegin = open;
                    copied = std::string_view::npos;
                }
                if (!empty)
                    stack.push_back(frame);
                else if (frame.role == Role::Instance) {
                    instances.push_back({open, end});
                    copied = end;
                }
            }
            if (end == std::string_view::npos)
                return false;
            pos = end;
        }
        if (!stack.empty() || !rootSeen)
            return false;
        skeleton.append(text.substr(copied));
        return true;
    }

    std::vector<Range> instances;
    std::string skeleton;

private:
    enum class Role { Root, Flows, Flow, Instance, Other };
    struct Frame
    {
        std::string_view name;
        Role role;
        bool found; // Root: a flows child; Flows: a flow child; Flow: an Instance child
    };

    static Role roleIn(Frame &parent, std::string_view name)
    {
        switch (parent.role) {
        case Role::Root:
            if (parent.found || name != "flows")
                return Role::Other;
            parent.found = true;
            return Role::Flows;
        case Role::Flows:
            parent.found = parent.found || name == "flow";
            return parent.found ? Role::Flow : Role::Other;
        case Role::Flow:
            parent.found = parent.found || name == "Instance";
            return parent.found ? Role::Instance : Role::Other;
        default:
            return Role::Other;
        }
    }

    static bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool blank(std::string_view t)
    {
        for (char c : t) {
            if (!space(c))
                return false;
        }
        return true;
    }
    static bool starts(std::string_view t, std::string_view prefix)
    {
        return t.compare(0, prefix.size(), prefix) == 0;
    }
    // The position after `close` from `from` on; npos when it does not come.
    size_t after(size_t from, std::string_view close) const
    {
        const size_t at = text.find(close, from + 2);
        return at == std::string_view::npos ? at : at + close.size();
    }
    // The position after a start tag's end, past its quoted attributes.
    size_t tagEnd(size_t pos, bool &empty) const
    {
        for (char quote = 0; pos < text.size(); ++pos) {
            const char c = text[pos];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '<') {
                return std::string_view::npos;
            } else if (c == '>') {
                empty = text[pos - 1] == '/';
                return pos + 1;
            }
        }
        return std::string_view::npos;
    }

    std::string_view text;
    size_t instanceBegin = 0;
};

// The records of one reading: the header, and each instance element in turn.
class HsReading
{
public:
    HsReading(const std::string &path, HsFile &file, std::string &reason)
        : path(path)
        , file(file)
        , reason(reason)
    {}

    // The cycle, the slot length and the flows of the root; false (with the
    // refusal kept for later) when they are missing or out of range.
    bool header(const XMLElement *root)
    {
        cycle = root ? root->FirstChildElement("schedCycle") : nullptr;
        const XMLElement *slotLen = root ? root->FirstChildElement("slotLen") : nullptr;
        flows = root ? root->FirstChildElement("flows") : nullptr;
        if (!cycle || !slotLen || !flows) {
            headerProblem = "no schedCycle, slotLen or flows";
            return false;
        }
        cycleValue = parseLeadingInt64(elementText(*cycle));
        const int64_t slotLenValue = parseLeadingInt64(elementText(*slotLen));
        if (!microseconds(slotLenValue)) {
            headerProblem = outOfRange("slotLen", *slotLen);
            return false;
        }
        file.schedCycle = uint32_t(cycleValue);
        file.slotLen = uint32_t(slotLenValue);
        return true;
    }

    const XMLElement *flowsElement() const { return flows; }

    // Reads one instance element unless an earlier one was refused.
    void instance(const XMLElement &e)
    {
        if (!problem.empty())
            return;
        TTStreamInstance instance;
        problem = reader.read(e, instance);
        if (problem.empty() && !seen.insert(uint32_t(instance.flowID) << 16 | instance.seq).second)
            problem = "two instances of flow " + std::to_string(instance.flowID) + " with seq "
                      + std::to_string(instance.seq);
        if (problem.empty())
            file.instances.push_back(std::move(instance));
    }

    bool refused() const { return !problem.empty(); }

    // The result, once every element was read.
    int finish()
    {
        trace("parsing vsk_hs.xml----------");
        if (!headerProblem.empty())
            return refuse(headerProblem);
        if (!problem.empty())
            return refuse(problem);
        // Without instances nothing repeats: a network without flows has the cycle 0.
        if (!file.instances.empty() && !microseconds(cycleValue))
            return refuse(outOfRange("schedCycle", *cycle));
        trace("parsing vsk_hs.xml end----------");
        trace("Parsing vsk_hs.xml End----------");
        return Success;
    }

private:
    static bool microseconds(int64_t v)
    {
        return v >= 1 && v <= int64_t(std::numeric_limits<uint32_t>::max());
    }
    static std::string outOfRange(const char *name, const XMLElement &e)
    {
        return std::string(name) + " " + quotedText(elementText(e))
               + " is not from 1 to 4294967295 microseconds";
    }
    int refuse(const std::string &what)
    {
        file.instances.clear();
        reason = path + ": " + what;
        return ParseError;
    }

    const std::string &path;
    HsFile &file;
    std::string &reason;
    const XMLElement *cycle = nullptr;
    const XMLElement *flows = nullptr;
    int64_t cycleValue = 0;
    std::string headerProblem;
    std::string problem;
    InstanceReader reader;
    std::unordered_set<uint32_t> seen;
};

int readWhole(const std::string &path, HsFile &file, std::string &reason)
{
    tinyxml2::XMLDocument doc;
    if (const int r = loadXmlFile(path, doc, reason))
        return r;
    HsReading reading(path, file, reason);
    if (reading.header(doc.FirstChildElement())) {
        forEachRepeated(*reading.flowsElement(), "flow", [&](const XMLElement &flow) {
            return forEachRepeated(flow, "Instance", [&](const XMLElement &e) {
                reading.instance(e);
                return reading.refused() ? 1 : 0;
            });
        });
    }
    return reading.finish();
}

// The document without its instances, then each instance on its own: the
// whole document is never held, so reading costs the file's text and the
// records. Returns false when the scan or a piece does not parse; the file
// is then read whole, which says what is wrong with it.
bool readInPieces(const std::string &path, HsFile &file, std::string &reason, int &result)
{
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return false;
    InstanceScan scan;
    if (!scan.run(text))
        return false;
    tinyxml2::XMLDocument skeleton;
    if (skeleton.Parse(scan.skeleton.data(), scan.skeleton.size()) != tinyxml2::XML_SUCCESS)
        return false;
    HsReading reading(path, file, reason);
    const bool readInstances = reading.header(skeleton.FirstChildElement());
    tinyxml2::XMLDocument piece;
    for (const InstanceScan::Range &range : scan.instances) {
        piece.Clear();
        if (piece.Parse(text.data() + range.begin, range.end - range.begin) != tinyxml2::XML_SUCCESS
            || !piece.FirstChildElement()) {
            file = HsFile();
            return false;
        }
        if (readInstances)
            reading.instance(*piece.FirstChildElement());
    }
    result = reading.finish();
    return true;
}

} // namespace

int readHsFile(const std::string &path, HsFile &file, std::string &reason, HsReadingMode mode)
{
    file = HsFile();
    if (!isRegularFile(path)) {
        reason = absenceReason(path, "file");
        return FileNotFound;
    }
    int result = ParseError;
    if (mode == HsReadingMode::InPieces && readInPieces(path, file, reason, result))
        return result;
    file = HsFile();
    return readWhole(path, file, reason);
}

} // namespace vivivu
