/*
 * Reads the intermediate XML file into an HsFile, with one handler for both reading modes. The XML
 * layer passes the root to the handler and then the Instance elements, which a separate reader
 * turns into records. The handler does not stop at a wrong record but keeps the first problem, and
 * the outcome is decided once the document has been read. An error of the XML layer itself
 * therefore takes precedence over a problem in the records.
 */
#include "io/hsxml.h"

#include "core/numbertext.h"
#include "core/reasonwording.h"
#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "io/xmlpieces.h"
#include "io/xmltext.h"

#include <tinyxml2.h>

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
    // Fills `instance` as it goes, so after a non-empty result it may be half filled and the
    // caller must drop it.
    std::string read(const XMLElement &e, TTStreamInstance &instance)
    {
        const XMLElement *flowID = e.FirstChildElement("flowID");
        const XMLElement *vlid = e.FirstChildElement("vlid");
        const XMLElement *seq = e.FirstChildElement("seq");
        const XMLElement *size = e.FirstChildElement("size");
        const XMLElement *period = e.FirstChildElement("period");
        const XMLElement *paths = e.FirstChildElement("path_schedwin");
        // The elements are dereferenced below without further tests, so their presence is settled
        // here for all six at once.
        if (!flowID || !vlid || !seq || !size || !period || !paths)
            return "an Instance without flowID, vlid, seq, size, period or path_schedwin";
        instance.flowID = uint16_t(number(*flowID));
        instance.vlid = uint16_t(number(*vlid));
        instance.seq = uint16_t(number(*seq));
        instance.size = uint16_t(number(*size));
        instance.period = uint32_t(number(*period));
        // Set before the paths are read, since the texts about windows and ports name the
        // instance.
        current = &instance;
        std::string missing;
        // The walk has to end at the first wrong path, because the next one would overwrite
        // `missing`; the 1 asks for that.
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

    // Points to the caller's record and so is good only while read() runs. It is used for wording
    // problems, not for storing values.
    const TTStreamInstance *current = nullptr; // the instance being read

    // A window "[start,end]"; empty when it is one, otherwise what is wrong
    // with it (`what` names it: "a talker schedtxwin").
    std::string window(const XMLElement *e, SlotWindow &w, const char *what) const
    {
        // An absent element takes the same way as a text that cannot be split, so both get the
        // same answer.
        const std::optional<WindowTexts> parts
            = e ? splitWindowText(elementText(*e)) : std::optional<WindowTexts>();
        if (!parts)
            return std::string(what) + " that is not of the form [start,end]";
        const int64_t start = parseLeadingInt64(parts->lo);
        const int64_t end = parseLeadingInt64(parts->hi);
        // The bounds are parsed as 64-bit numbers so that this test sees their real size:
        // 2147483648 is refused here, where a direct cast to 32 bits could turn it into a negative
        // slot.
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

    // The child must exist, as it is dereferenced without a test; readPath makes sure of that with
    // has().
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

    // Reads the talker, the bridges in document order and then the listener, and returns at the
    // first thing wrong. The path may be half filled then, and read() does not keep it.
    std::string readPath(const XMLElement &p, DataPath &path)
    {
        const XMLElement *talker = p.FirstChildElement("talker");
        if (!talker || !has(*talker, {"nodeID", "outport", "schedtxwin", "buffernum"}))
            return "a path whose talker lacks nodeID, outport, schedtxwin or buffernum";
        path.talkerID = u16(*talker, "nodeID");
        path.outport = u16(*talker, "outport");
        path.buffernum = u16(*talker, "buffernum");
        // window() answers with its complaint, so an empty text means that the window was stored
        // and reading goes on.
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
        // A talker joined directly to a listener is not accepted: a path needs at least one
        // bridge.
        if (path.bridges.empty())
            return "a path without bridge";
        // A path that leaves one node through one port twice cannot transmit
        // there in two slots.
        std::unordered_set<uint32_t> ports{uint32_t(path.talkerID) << 16 | path.outport};
        // The key has the node in its upper 16 bits and the port in the lower ones: node 2, port 3
        // gives 131075. The talker's port is in the set from the start, so a bridge that repeats
        // it is found too.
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

// The records of one reading: the header from the root, then each instance
// element in turn.
class HsReading : public XmlPieceReading
{
public:
    // Keeps references only, so the path, the file and the reason must outlive this object.
    HsReading(const std::string &path, HsFile &file, std::string &reason)
        : path(path)
        , file(file)
        , reason(reason)
    {}

    // The cycle, the slot length and the flows of the root; when they are
    // missing or out of range the refusal is kept for later and the instances
    // are not read.
    void root(const XMLElement &root) override
    {
        const XMLElement *cycle = root.FirstChildElement("schedCycle");
        const XMLElement *slotLen = root.FirstChildElement("slotLen");
        if (!cycle || !slotLen || !root.FirstChildElement("flows")) {
            headerProblem = "no schedCycle, slotLen or flows";
            return;
        }
        // Copied, because finish() may quote it after this element is gone.
        cycleText = elementText(*cycle);
        cycleValue = parseLeadingInt64(cycleText);
        const int64_t slotLenValue = parseLeadingInt64(elementText(*slotLen));
        if (!microseconds(slotLenValue)) {
            headerProblem = outOfRange("slotLen", elementText(*slotLen));
            return;
        }
        // The cycle is not checked here, since a bad one matters only if there are instances, and
        // that is known at the end. cycleValue keeps the full number for finish().
        file.schedCycle = uint32_t(cycleValue);
        file.slotLen = uint32_t(slotLenValue);
        // Set last, so that piece() ignores the instances after a refused header.
        readInstances = true;
    }

    // Reads one instance element unless an earlier one was refused.
    void piece(const XMLElement &e) override
    {
        // Keeping only the first problem makes the reason name the earliest wrong instance in the
        // document.
        if (!readInstances || !problem.empty())
            return;
        TTStreamInstance instance;
        problem = reader.read(e, instance);
        // Flow and sequence number share one key: flow 5 with seq 2 gives 327682. The test for an
        // empty problem comes first, so a refused instance does not enter the set.
        if (problem.empty() && !seen.insert(uint32_t(instance.flowID) << 16 | instance.seq).second)
            problem = "two instances of flow " + std::to_string(instance.flowID) + " with seq "
                      + std::to_string(instance.seq);
        if (problem.empty())
            file.instances.push_back(std::move(instance));
    }

    // The result, once every element was read.
    int finish()
    {
        // Call it once, after the whole document was passed in. The header's problem comes first,
        // because the instances were not read in that case.
        trace("parsing vsk_hs.xml----------");
        if (!headerProblem.empty())
            return refuse(headerProblem);
        if (!problem.empty())
            return refuse(problem);
        // Without instances nothing repeats: a network without flows has the cycle 0.
        if (!file.instances.empty() && !microseconds(cycleValue))
            return refuse(outOfRange("schedCycle", cycleText));
        trace("parsing vsk_hs.xml end----------");
        trace("Parsing vsk_hs.xml End----------");
        return Success;
    }

private:
    // The upper limit is the largest 32-bit value, so a number that passes fits the fields of
    // HsFile unchanged. Zero and negative numbers fail.
    static bool microseconds(int64_t v)
    {
        return v >= 1 && v <= int64_t(std::numeric_limits<uint32_t>::max());
    }
    static std::string outOfRange(const char *name, std::string_view text)
    {
        return std::string(name) + " " + quotedText(text)
               + " is not from 1 to 4294967295 microseconds";
    }
    // Drops the instances gathered before the problem, so that a failed reading hands out none of
    // them.
    int refuse(const std::string &what)
    {
        file.instances.clear();
        reason = path + ": " + what;
        return ParseError;
    }

    const std::string &path;
    HsFile &file;
    std::string &reason;
    std::string cycleText;
    // Held in 64 bits so that a value such as 4294967296 is still recognised as too large at the
    // end, when its 32-bit form would be 0.
    int64_t cycleValue = 0;
    bool readInstances = false;
    std::string headerProblem;
    std::string problem;
    InstanceReader reader;
    std::unordered_set<uint32_t> seen;
};

} // namespace

// The file is reset at the start, so nothing from an earlier use remains. A failure of the XML
// layer is returned with its own code and reason; otherwise finish() gives the result.
int readHsFile(const std::string &path, HsFile &file, std::string &reason, HsReadingMode mode)
{
    file = HsFile();
    HsReading reading(path, file, reason);
    int parserError = 0;
    // The names lead down from the root to the elements passed to piece(). The mode changes only
    // how the document is loaded, as the same handler receives it either way.
    if (const int r = readXmlInPieces(path,
                                      {"flows", "flow", "Instance"},
                                      mode == HsReadingMode::InPieces ? XmlReadingMode::InPieces
                                                                      : XmlReadingMode::Whole,
                                      reading,
                                      reason,
                                      parserError)) {
        // Instances may have been added before the failure, for example when the text breaks off
        // in the middle, so the file is emptied again.
        file = HsFile();
        return r;
    }
    return reading.finish();
}

} // namespace vivivu
