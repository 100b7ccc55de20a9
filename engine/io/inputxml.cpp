/*
 * Turns an input XML file into plain text records and writes such records back as XML. When
 * reading, the root is handled first, giving topology, virtual links and slot length. Each flow
 * element then arrives as a separate piece and is stored if it is time-triggered. The reader's
 * methods return 0 or an error code; the first refusal is remembered while the parser runs on and
 * is reported once parsing has ended. The writer emits the same element structure and puts back
 * the quotes, commas and window brackets that reading took off.
 */
#include "io/inputxml.h"

#include "core/numbertext.h"
#include "core/reasonwording.h"
#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "io/xmlfilewriter.h"
#include "io/xmlpieces.h"
#include "io/xmltext.h"

#include <tinyxml2.h>

using tinyxml2::XMLElement;

namespace vivivu {

namespace {

// Shared by refusals of the content and by failures of the parser, so both show up under the same
// tag in the trace.
constexpr const char *ParseErrorTrace = "INPUT_XML_PARSE_ERR:";

// Reads the elements of the input file into its texts; the first refusal is
// kept in `refusal`.
class Reader
{
public:
    // The sections of the root and all but the flows in them.
    int sections(const XMLElement &root, InputFileTexts &input);
    // One flow element, the `position`th of the flows; a flow that is not
    // time-triggered is read only as far as its type.
    int flow(const XMLElement &e, FlowTexts &flow, int position);

    std::string refusal;

private:
    // Hands back ParseError so that a check can refuse and leave in a single return statement.
    int refuse(std::string why)
    {
        // Traced before the move below, which may leave `why` without its text.
        trace(ParseErrorTrace, why);
        refusal = std::move(why);
        return ParseError;
    }

    int host(const XMLElement &e, InputFileTexts &input);
    int switchNode(const XMLElement &e, InputFileTexts &input);
    int link(const XMLElement &e, InputFileTexts &input);
    int virtualLink(const XMLElement &e, InputFileTexts &input);
    // `flowName` and `which` serve only the wording of a refusal; the bounds go to `window`.
    int window(const XMLElement &e,
               WindowBoundTexts &window,
               const std::string &flowName,
               const char *which);
};

// The input file as pieces: the sections from the root, then each flow on its
// own. Only time-triggered flows are planned, so only they are kept: a file of
// a million other flows costs its text, not their records.
class InputReading : public XmlPieceReading
{
public:
    // Keeps a reference and fills the caller's records directly, so `input` must outlive this
    // object.
    explicit InputReading(InputFileTexts &input)
        : input(input)
    {}

    void root(const XMLElement &root) override { result = reader.sections(root, input); }

    void piece(const XMLElement &e) override
    {
        // Counted before the checks, so skipped flows count too: if the third flow element lacks a
        // type after two untimed ones, the refusal says "flow 3" although nothing has been stored.
        ++position;
        // The callbacks return nothing and cannot stop the parser. After a refusal the remaining
        // pieces are passed over here, which keeps the first refusal and its code.
        if (result)
            return;
        FlowTexts flow;
        result = reader.flow(e, flow, position);
        // The reader also returns 0 for a flow of another type, so success alone does not mean
        // that the record is filled.
        if (!result && flow.isTimeTriggered())
            input.flows.push_back(std::move(flow));
    }

    // Call it after the last piece; `reason` is left untouched when nothing was refused.
    int finish(std::string &reason) const
    {
        if (result)
            reason = reader.refusal;
        return result;
    }

private:
    InputFileTexts &input;
    Reader reader;
    // 0 until something is refused; a nonzero value is not overwritten by later pieces.
    int result = 0;
    int position = 0;
};

// Accepts null, so an absent element and an empty one both give an empty text. Callers that must
// tell them apart test the element itself.
std::string text(const XMLElement *e)
{
    return e ? std::string(elementText(*e)) : std::string();
}

std::string childText(const XMLElement &parent, const char *name)
{
    return text(parent.FirstChildElement(name));
}

// The text of an entry of the element's opts group; empty when absent.
std::string optsText(const XMLElement &parent, const char *name)
{
    const XMLElement *opts = parent.FirstChildElement("opts");
    return opts ? childText(*opts, name) : std::string();
}

// The length check comes first: it guards front() and back() against an empty text, and it keeps a
// lone quote character from counting as both the opening and the closing one.
bool isQuoted(std::string_view text)
{
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// A quoted field without its quotes; a text without them stays as it is.
std::string unquoted(std::string_view text)
{
    // Takes off one pair only: ""a"" becomes "a", still with quotes.
    return std::string(isQuoted(text) ? text.substr(1, text.size() - 2) : text);
}

// The result has at least one entry: an empty text gives one empty name, and "a,,b" gives "a", ""
// and "b". Spaces around a comma stay part of the names.
std::vector<std::string> splitAtCommas(const std::string &text)
{
    std::vector<std::string> names;
    size_t pos = 0;
    while (true) {
        const size_t comma = text.find(',', pos);
        // Without a further comma the length is npos, so the rest of the text becomes the last
        // name.
        names.push_back(text.substr(pos, comma == std::string::npos ? comma : comma - pos));
        if (comma == std::string::npos)
            return names;
        pos = comma + 1;
    }
}

std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

// All sections are checked before any record is read, and the first one missing is named. For the
// flows only the presence of their section matters here, since their elements come later as
// pieces.
int Reader::sections(const XMLElement &root, InputFileTexts &input)
{
    const XMLElement *topology = root.FirstChildElement("topology");
    const XMLElement *virtuallinks = root.FirstChildElement("virtuallinks");
    const XMLElement *flows = root.FirstChildElement("flows");
    if (!topology || !virtuallinks || !flows)
        return refuse(std::string("the input has no ")
                      + (!topology       ? "topology"
                         : !virtuallinks ? "virtuallinks"
                                         : "flows")
                      + " section");
    // Left unset when the element is absent, whereas an empty element sets an empty text; the
    // writer relies on this difference.
    if (const XMLElement *slotLen = root.FirstChildElement("slotLen"))
        input.slotLen = text(slotLen);
    const XMLElement *hosts = topology->FirstChildElement("hosts");
    const XMLElement *switches = topology->FirstChildElement("switches");
    const XMLElement *links = topology->FirstChildElement("links");
    if (!hosts || !switches || !links)
        return refuse(std::string("the topology has no ")
                      + (!hosts      ? "hosts"
                         : !switches ? "switches"
                                     : "links")
                      + " section");
    if (const int r
        = forEachRepeated(*hosts, "host", [&](const XMLElement &e) { return host(e, input); }))
        return r;
    if (const int r = forEachRepeated(
            *switches, "switch", [&](const XMLElement &e) { return switchNode(e, input); }))
        return r;
    if (const int r
        = forEachRepeated(*links, "link", [&](const XMLElement &e) { return link(e, input); }))
        return r;
    return forEachRepeated(
        *virtuallinks, "virtuallink", [&](const XMLElement &e) { return virtualLink(e, input); });
}

int Reader::host(const XMLElement &e, InputFileTexts &input)
{
    const XMLElement *name = e.FirstChildElement("hostname");
    const XMLElement *id = e.FirstChildElement("nodeID");
    // Every earlier host was stored, so the size plus one is this host's place in the file: after
    // two hosts the message says "host 3". With both elements missing, hostname is named.
    if (!name || !id)
        return refuse("host " + std::to_string(input.hosts.size() + 1) + " has no "
                      + (name ? "nodeID" : "hostname"));
    HostTexts host;
    host.hostname = unquoted(elementText(*name));
    host.nodeID = elementText(*id);
    // The entries of opts are optional; a missing one, or a missing opts group, leaves an empty
    // text and is not refused.
    host.MAC = unquoted(optsText(e, "MAC"));
    host.MTU = optsText(e, "MTU");
    host.buffernum = optsText(e, "buffernum");
    input.hosts.push_back(std::move(host));
    return 0;
}

int Reader::switchNode(const XMLElement &e, InputFileTexts &input)
{
    const XMLElement *name = e.FirstChildElement("switchname");
    const XMLElement *id = e.FirstChildElement("nodeID");
    if (!name || !id)
        return refuse("switch " + std::to_string(input.switches.size() + 1) + " has no "
                      + (name ? "nodeID" : "switchname"));
    SwitchTexts sw;
    sw.switchname = unquoted(elementText(*name));
    sw.nodeID = elementText(*id);
    sw.MAC = unquoted(optsText(e, "MAC"));
    sw.portnum = optsText(e, "portnum");
    sw.MTU = optsText(e, "MTU");
    sw.buffernum = optsText(e, "buffernum");
    input.switches.push_back(std::move(sw));
    return 0;
}

int Reader::link(const XMLElement &e, InputFileTexts &input)
{
    const XMLElement *src = e.FirstChildElement("srcnode");
    const XMLElement *dst = e.FirstChildElement("dstnode");
    if (!src || !dst)
        return refuse("link " + std::to_string(input.links.size() + 1) + " has no "
                      + (src ? "dstnode" : "srcnode"));
    LinkTexts link;
    link.srcnode = unquoted(elementText(*src));
    link.dstnode = unquoted(elementText(*dst));
    // Ports and bandwidth may be absent and are then empty; only the two ends are required.
    link.srcport = childText(e, "srcport");
    link.dstport = childText(e, "dstport");
    link.bandwidth = optsText(e, "bandwidth");
    input.links.push_back(std::move(link));
    return 0;
}

int Reader::virtualLink(const XMLElement &e, InputFileTexts &input)
{
    const XMLElement *vlid = e.FirstChildElement("vlid");
    const std::string which = "virtual link " + std::to_string(input.virtualLinks.size() + 1);
    if (!vlid)
        return refuse(which + " has no vlid");
    // Checked ahead of the loop below, which would otherwise run zero times and store a link
    // without paths.
    if (!e.FirstChildElement("datapath"))
        return refuse(which + " has no datapath");
    VirtualLinkTexts link;
    link.vlid = elementText(*vlid);
    forEachRepeated(e, "datapath", [&](const XMLElement &d) {
        // The quotes must go before the split, or they would stick to the outer names: "a,b" would
        // give one name starting with a quote and another ending with one.
        link.datapaths.push_back(splitAtCommas(unquoted(elementText(d))));
        return 0;
    });
    input.virtualLinks.push_back(std::move(link));
    return 0;
}

int Reader::window(const XMLElement &e,
                   WindowBoundTexts &window,
                   const std::string &flowName,
                   const char *which)
{
    // Only the form of the window is checked here; the two bounds are kept as texts.
    const std::optional<WindowTexts> parts = splitWindowText(elementText(e));
    if (!parts)
        return refuse(flowName + ": " + which + " window " + quotedText(elementText(e))
                      + " is not of the form [lo,hi]");
    window.low = parts->lo;
    window.high = parts->hi;
    return 0;
}

int Reader::flow(const XMLElement &e, FlowTexts &flow, int position)
{
    const XMLElement *type = e.FirstChildElement("type");
    if (!type)
        return refuse("flow " + std::to_string(position) + " has no type");
    // Has to be noted before the quotes are taken off, because "TT" with and without quotes ends
    // up as the same `type` text.
    flow.typeQuoted = isQuoted(elementText(*type));
    flow.type = unquoted(elementText(*type));
    // Only a time-triggered flow is planned, so only its fields must be there.
    if (!flow.isTimeTriggered())
        return 0;
    flow.flowID = childText(e, "flowID");
    flow.period = childText(e, "period");
    flow.size = childText(e, "size");
    flow.vlid = childText(e, "vlid");
    const XMLElement *talker = e.FirstChildElement("talker");
    // A missing talker makes both pointers null, so it is reported below as a missing talker name.
    const XMLElement *talkerName = talker ? talker->FirstChildElement("name") : nullptr;
    const XMLElement *txwin = talker ? talker->FirstChildElement("txwin") : nullptr;
    flow.talkerName = unquoted(text(talkerName));
    const XMLElement *listeners = e.FirstChildElement("listeners");
    // Tests the elements, not the texts copied above, so an empty flowID element passes. The first
    // one missing in this order is named.
    const char *missing = !e.FirstChildElement("flowID")   ? "flowID"
                          : !e.FirstChildElement("period") ? "period"
                          : !e.FirstChildElement("vlid")   ? "vlid"
                          : !talkerName                    ? "talker name"
                          : !txwin                         ? "talker txwin"
                                                           : nullptr;
    if (missing)
        return refuse("flow " + std::to_string(position) + " has no " + missing);
    // From here on messages name the flow by its identifier instead of its position. The parsed
    // number is used for the wording only; the record keeps the text from the file.
    const std::string id = "flow " + std::to_string(parseU16(flow.flowID));
    if (const int r = window(*txwin, flow.txwin, id, "talker"))
        return r;
    // A flow without a listeners element is accepted with an empty list.
    if (!listeners)
        return 0;
    return forEachRepeated(*listeners, "listener", [&](const XMLElement &l) {
        const XMLElement *name = l.FirstChildElement("name");
        const XMLElement *rxwin = l.FirstChildElement("rxwin");
        if (!name || !rxwin)
            return refuse(id + ": a listener has no " + (name ? "rxwin" : "name"));
        ListenerTexts listener;
        listener.name = unquoted(elementText(*name));
        // A listener is stored only after its window was read, so the list holds no half-filled
        // entry.
        if (const int r = window(*rxwin, listener.rxwin, id, "listener"))
            return r;
        flow.listeners.push_back(std::move(listener));
        return 0;
    });
}

void writeWindow(XmlFileWriter &out, const char *name, const WindowBoundTexts &window)
{
    out.text(name, '[' + window.low + ',' + window.high + ']');
}

// Undoes splitAtCommas: "a" and "b" become "a,b". An empty list gives an empty text, which would
// read back as one empty name.
std::string joined(const std::vector<std::string> &names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i)
            text += ',';
        text += names[i];
    }
    return text;
}

// Each open needs its own close, since close() names no element. Optional fields are written even
// when empty, and they read back as the same empty texts.
void writeTopology(XmlFileWriter &out, const InputFileTexts &input)
{
    out.open("topology");
    out.open("hosts");
    for (const HostTexts &host : input.hosts) {
        out.open("host");
        out.text("hostname", quoted(host.hostname));
        out.text("nodeID", host.nodeID);
        out.open("opts");
        out.text("MAC", quoted(host.MAC));
        out.text("MTU", host.MTU);
        out.text("buffernum", host.buffernum);
        // The first close ends opts, the second ends the host; switches and links below follow the
        // same pattern.
        out.close();
        out.close();
    }
    out.close();
    out.open("switches");
    for (const SwitchTexts &sw : input.switches) {
        out.open("switch");
        out.text("switchname", quoted(sw.switchname));
        out.text("nodeID", sw.nodeID);
        out.open("opts");
        out.text("MAC", quoted(sw.MAC));
        out.text("portnum", sw.portnum);
        out.text("MTU", sw.MTU);
        out.text("buffernum", sw.buffernum);
        out.close();
        out.close();
    }
    out.close();
    out.open("links");
    for (const LinkTexts &link : input.links) {
        out.open("link");
        out.text("srcnode", quoted(link.srcnode));
        out.text("dstnode", quoted(link.dstnode));
        out.text("srcport", link.srcport);
        out.text("dstport", link.dstport);
        out.open("opts");
        out.text("bandwidth", link.bandwidth);
        out.close();
        out.close();
    }
    out.close();
    out.close();
}

void writeFlows(XmlFileWriter &out, const InputFileTexts &input)
{
    out.open("flows");
    for (const FlowTexts &flow : input.flows) {
        out.open("flow");
        // Quotes are added only if the flag says so, unlike for the names, which get them in any
        // case. Dropping this test would turn an unquoted TT into a time-triggered flow on the
        // next read.
        out.text("type", flow.typeQuoted ? quoted(flow.type) : flow.type);
        out.text("flowID", flow.flowID);
        out.text("period", flow.period);
        out.text("size", flow.size);
        out.text("vlid", flow.vlid);
        out.open("talker");
        out.text("name", quoted(flow.talkerName));
        writeWindow(out, "txwin", flow.txwin);
        out.close();
        out.open("listeners");
        for (const ListenerTexts &listener : flow.listeners) {
            out.open("listener");
            out.text("name", quoted(listener.name));
            writeWindow(out, "rxwin", listener.rxwin);
            out.close();
        }
        out.close();
        out.close();
    }
    out.close();
}

} // namespace

int readInputFile(const std::string &path, InputFileTexts &input, std::string &reason)
{
    // Clears what the caller's object held before, as the records are appended to it during
    // parsing.
    input = InputFileTexts();
    InputReading reading(input);
    int parserError = 0;
    if (const int r = readXmlInPieces(
            path, {"flows", "flow"}, XmlReadingMode::InPieces, reading, reason, parserError)) {
        // Flows may already have been stored when the parser fails further on in the file, so the
        // partial content is thrown away.
        input = InputFileTexts();
        // The parser's own error number is traced if there is one, otherwise the reason text.
        // Other results, such as a missing file, are not traced here.
        if (r == ParseError && parserError)
            trace(ParseErrorTrace, parserError);
        else if (r == ParseError)
            trace(ParseErrorTrace, reason);
        return r;
    }
    // Looked at only after parsing succeeded, so a parser failure takes precedence over an earlier
    // refusal. No trace is needed here because refuse() already wrote one.
    if (const int r = reading.finish(reason)) {
        input = InputFileTexts();
        return r;
    }
    return Success;
}

int writeInputFile(const std::string &path, const InputFileTexts &input, std::string &reason)
{
    return writeXmlFile(path, reason, [&](XmlFileWriter &out) {
        out.open("vsk_input");
        out.attribute("xmlns", "urn:ietf:params:xml:ns:yang:vsk_input");
        // Written only when set, so that a file without a slot length does not gain one by being
        // read and written again.
        if (input.slotLen)
            out.text("slotLen", *input.slotLen);
        writeTopology(out, input);
        out.open("virtuallinks");
        for (const VirtualLinkTexts &link : input.virtualLinks) {
            out.open("virtuallink");
            out.text("vlid", link.vlid);
            // Inside this loop `path` is a list of node names and hides the file path of the same
            // name.
            for (const std::vector<std::string> &path : link.datapaths)
                out.text("datapath", quoted(joined(path)));
            out.close();
        }
        out.close();
        writeFlows(out, input);
        out.close();
    });
}

} // namespace vivivu
