#include "gcl/gcltexts.h"

#include <sstream>

namespace vivivu {

namespace {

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

// Writes elements indented by two spaces a level.
class XmlLines
{
public:
    explicit XmlLines(std::ostringstream &out)
        : out(out)
    {}

    void open(const std::string &tag, const std::string &attributes = {})
    {
        indent();
        out << '<' << tag << (attributes.empty() ? "" : " " + attributes) << ">\n";
        tags.push_back(tag);
    }
    void close()
    {
        const std::string tag = tags.back();
        tags.pop_back();
        indent();
        out << "</" << tag << ">\n";
    }
    void leaf(const std::string &tag, const std::string &value)
    {
        indent();
        out << '<' << tag << '>' << escaped(value) << "</" << tag << ">\n";
    }
    void leaf(const std::string &tag, int64_t value) { leaf(tag, std::to_string(value)); }

private:
    void indent() { out << std::string(tags.size() * 2, ' '); }

    std::ostringstream &out;
    std::vector<std::string> tags;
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
    xml.open("bridge-port", R"(xmlns="urn:ieee:std:802.1Q:yang:ieee802-dot1q-bridge")");
    xml.open("traffic-class");
    xml.open("traffic-class-table");
    xml.leaf("number-of-traffic-classes", options.classes);
    for (int priority = 0; priority < 8; ++priority)
        xml.leaf("priority" + std::to_string(priority),
                 trafficClassOfPriority(priority, options.classes));
    xml.close();
    xml.close();
    xml.open("gate-parameter-table",
             R"(xmlns="urn:ieee:std:802.1Q:yang:ieee802-dot1q-sched-bridge")");
    xml.leaf("gate-enabled", "true");
    xml.leaf("admin-gate-states", (1 << options.classes) - 1);
    xml.open("admin-control-list");
    for (size_t i = 0; i < port.entries.size(); ++i) {
        xml.open("gate-control-entry");
        xml.leaf("index", int64_t(i));
        xml.leaf("operation-name", "sched:set-gate-states");
        xml.leaf("gate-states-value", port.entries[i].gates);
        xml.leaf("time-interval-value", port.entries[i].intervalNs);
        xml.close();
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
    xml.close();
    xml.close();
    xml.close();
}

} // namespace

std::string gclYangXml(const GateControlLists &lists, const GatePorts &ports)
{
    std::ostringstream out;
    out << R"(<?xml version="1.0" encoding="UTF-8"?>)" << '\n';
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
    return out.str();
}

} // namespace vivivu
