/*
 * Builds the NETCONF XML text in one string that XmlLines appends to. XmlLines keeps a stack of
 * the open tags, from which it takes both the indentation and the name of the next end tag, so
 * open and close calls must pair up. gclYangXml writes the root and hands each port to port(),
 * which opens and closes a whole interface element. The cycle fraction and the priority mapping
 * come from the same functions as in the JSON form, which keeps the two alike.
 */
#include "gcl/gcltexts.h"

#include <initializer_list>
#include <utility>

namespace vivivu {

namespace {

// Works on the input one character at a time, so the ampersand of an inserted entity is never
// escaped again. Bytes outside the four cases pass unchanged, which keeps UTF-8 text whole.
std::string escaped(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Appends elements indented by two spaces a level to a text; a list's
// entries go one to a line, which keeps the long lists of large plans small.
class XmlLines
{
public:
    explicit XmlLines(std::string &out)
        : out(out)
    {}

    void open(const char *tag, const char *attributes = nullptr)
    {
        indent();
        out += '<';
        out += tag;
        if (attributes) {
            out += ' ';
            out += attributes;
        }
        out += ">\n";
        // Pushed after the start tag is written, so the tag stands at its parent's level and its
        // children one level deeper. Only the pointer is kept: the tag's characters must live
        // until close, as string literals do.
        tags.push_back(tag);
    }
    void close()
    {
        const char *tag = tags.back();
        // Popped before indenting, so that the end tag lines up with its start tag.
        tags.pop_back();
        indent();
        out += "</";
        out += tag;
        out += ">\n";
    }
    void leaf(const std::string &tag, const std::string &value)
    {
        indent();
        inlineLeaf(tag.c_str(), escaped(value));
        out += '\n';
    }
    void leaf(const std::string &tag, int64_t value) { leaf(tag, std::to_string(value)); }
    // One element of leaves on a line of its own.
    void line(const char *tag, std::initializer_list<std::pair<const char *, std::string>> leaves)
    {
        indent();
        out += '<';
        out += tag;
        out += '>';
        // Unlike in leaf, the values go in unescaped; the caller passes text that needs no
        // escaping, here numbers and a fixed identity.
        for (const auto &[name, value] : leaves)
            inlineLeaf(name, value);
        out += "</";
        out += tag;
        out += ">\n";
    }

private:
    void indent() { out.append(tags.size() * 2, ' '); }
    void inlineLeaf(const char *tag, const std::string &value)
    {
        out += '<';
        out += tag;
        out += '>';
        out += value;
        out += "</";
        out += tag;
        out += '>';
    }

    std::string &out;
    std::vector<const char *> tags;
};

void fraction(XmlLines &xml, const char *tag, const CycleFraction &f)
{
    xml.open(tag);
    xml.leaf("numerator", f.numerator);
    xml.leaf("denominator", f.denominator);
    xml.close();
}

void port(XmlLines &xml, const GateControlLists &lists, const PortGateList &port)
{
    const GclOptions &options = lists.options;
    xml.open("interface");
    xml.leaf("name", port.interfaceName);
    xml.leaf("type", "ianaift:ethernetCsmacd");
    xml.leaf("enabled", "true");
    // A default namespace covers the element and what lies inside it, so traffic-class needs none
    // of its own; gate-parameter-table, from another module, sets its own.
    xml.open("bridge-port", R"(xmlns="urn:ieee:std:802.1Q:yang:ieee802-dot1q-bridge")");
    xml.open("traffic-class");
    xml.open("traffic-class-table");
    xml.leaf("number-of-traffic-classes", options.classes);
    for (int priority = 0; priority < 8; ++priority)
        xml.leaf("priority" + std::to_string(priority),
                 trafficClassOfPriority(priority, options.classes));
    // Ends traffic-class-table, then traffic-class, leaving bridge-port open for the gate table.
    xml.close();
    xml.close();
    xml.open("gate-parameter-table",
             R"(xmlns="urn:ieee:std:802.1Q:yang:ieee802-dot1q-sched-bridge")");
    xml.leaf("gate-enabled", "true");
    xml.leaf("admin-gate-states", (1 << options.classes) - 1);
    xml.open("admin-control-list");
    for (size_t i = 0; i < port.entries.size(); ++i) {
        xml.line("gate-control-entry",
                 {{"index", std::to_string(i)},
                  {"operation-name", "sched:set-gate-states"},
                  {"gate-states-value", std::to_string(port.entries[i].gates)},
                  {"time-interval-value", std::to_string(port.entries[i].intervalNs)}});
    }
    xml.close();
    fraction(xml, "admin-cycle-time", cycleFraction(lists.cycleNs));
    xml.leaf("admin-cycle-time-extension", 0);
    xml.open("admin-base-time");
    xml.leaf("seconds", options.baseSeconds);
    xml.leaf("nanoseconds", options.baseNanoseconds);
    xml.close();
    xml.leaf("config-change", "true");
    xml.leaf("supported-list-max", options.maxEntries);
    xml.leaf("supported-interval-max", options.maxIntervalNs);
    fraction(xml, "supported-cycle-max", cycleFraction(lists.cycleNs));
    // Ends gate-parameter-table, bridge-port and interface, in that order.
    xml.close();
    xml.close();
    xml.close();
}

} // namespace

std::string gclYangXml(const GateControlLists &lists, const GatePorts &ports)
{
    std::string out = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                      "\n";
    // Holds a reference to `out`, so the string must outlive it.
    XmlLines xml(out);
    // The identities' prefixes are declared once, on the document's root.
    xml.open("config",
             R"(xmlns="urn:ietf:params:xml:ns:netconf:base:1.0")"
             R"( xmlns:ianaift="urn:ietf:params:xml:ns:yang:iana-if-type")"
             R"( xmlns:sched="urn:ieee:std:802.1Q:yang:ieee802-dot1q-sched")");
    xml.open("interfaces", R"(xmlns="urn:ietf:params:xml:ns:yang:ietf-interfaces")");
    for (const PortGateList *p : ports)
        port(xml, lists, *p);
    xml.close();
    xml.close();
    return out;
}

} // namespace vivivu
