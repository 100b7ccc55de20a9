/*
 * Builds the whole document in one string: the topology first, then the virtual links, then the
 * flows, all inside a single root element. A small writer keeps a stack of the open elements, from
 * which it takes both the indentation and the names of the closing tags, so each open needs its
 * matching close. The network is only read, and its indices are used without range checks, so it
 * must be fully built beforehand.
 */
#include "inputxmltext.h"

#include <cstdio>

namespace vivivu::netgen {

namespace {

// Appends elements to a text, one per line, indented by their depth.
class XmlText
{
public:
    // Stores the pointer rather than a copy of the name, so the name must outlive the matching
    // close. The string literals used below do.
    void open(const char *name, const char *attributes = nullptr)
    {
        indent();
        out += '<';
        out += name;
        if (attributes) {
            out += ' ';
            out += attributes;
        }
        out += ">\n";
        open_.push_back(name);
    }
    // Takes the name off the stack before indenting, so that the closing tag lines up with its
    // opening tag. At least one element must be open, because back() on an empty vector is
    // undefined.
    void close()
    {
        const char *name = open_.back();
        open_.pop_back();
        indent();
        out += "</";
        out += name;
        out += ">\n";
    }
    // The text goes in unchanged, so string values need their quotation marks added by the caller,
    // as quoted() does, while numbers go in bare.
    void leaf(const char *name, const std::string &text)
    {
        indent();
        out += '<';
        out += name;
        out += '>';
        out += text;
        out += "</";
        out += name;
        out += ">\n";
    }
    void leaf(const char *name, long long number) { leaf(name, std::to_string(number)); }
    std::string take() { return std::move(out); }

private:
    void indent() { out.append(4 * open_.size(), ' '); }

    std::string out;
    std::vector<const char *> open_;
};

std::string quoted(const std::string &text)
{
    return '"' + text + '"';
}

// Spells the low 16 bits of index + 1 as the last two bytes: index 299 gives 300, or 0x012c, and
// so 02:00:00:00:01:2c. Addresses stay distinct as long as node numbers fit 16 bits. The leading
// 02 marks a locally administered address.
std::string macText(int nodeIndex)
{
    const int id = nodeIndex + 1;
    char mac[32];
    std::snprintf(mac, sizeof mac, "\"02:00:00:00:%02x:%02x\"", (id >> 8) & 0xff, id & 0xff);
    return mac;
}

// Joins the node names with commas inside one pair of quotation marks, in path order.
std::string pathText(const Network &net, const std::vector<int> &path)
{
    std::string text = "\"";
    for (size_t i = 0; i < path.size(); ++i) {
        if (i)
            text += ',';
        text += net.nodes[size_t(path[i])].name;
    }
    return text + '"';
}

void writeTopology(XmlText &xml, const Network &net)
{
    xml.open("topology");
    xml.open("hosts");
    for (int h = 0; h < net.hostCount; ++h) {
        xml.open("host");
        xml.leaf("hostname", quoted(net.nodes[size_t(h)].name));
        xml.leaf("nodeID", h + 1);
        xml.open("opts");
        xml.leaf("MAC", macText(h));
        xml.leaf("MTU", 1500);
        xml.leaf("buffernum", net.buffernum);
        xml.close();
        xml.close();
    }
    xml.close();
    xml.open("switches");
    for (size_t s = size_t(net.hostCount); s < net.nodes.size(); ++s) {
        xml.open("switch");
        xml.leaf("switchname", quoted(net.nodes[s].name));
        xml.leaf("nodeID", (long long)s + 1);
        xml.open("opts");
        xml.leaf("MAC", macText(int(s)));
        xml.leaf("portnum", net.nodes[s].ports);
        xml.leaf("MTU", 1500);
        xml.leaf("buffernum", net.buffernum);
        xml.close();
        xml.close();
    }
    xml.close();
    xml.open("links");
    for (const NetLink &link : net.links) {
        xml.open("link");
        xml.leaf("srcnode", quoted(net.nodes[size_t(link.src)].name));
        xml.leaf("dstnode", quoted(net.nodes[size_t(link.dst)].name));
        xml.leaf("srcport", link.srcPort);
        xml.leaf("dstport", link.dstPort);
        xml.open("opts");
        xml.leaf("bandwidth", 1000);
        xml.close();
        xml.close();
    }
    xml.close();
    xml.close();
}

void writeVirtualLinks(XmlText &xml, const Network &net)
{
    // Listed by vlid, which is not the flow order.
    std::vector<const NetFlow *> byVlid(net.flows.size() + 1, nullptr);
    // Needs distinct vlids from 1 to the number of flows, as a larger one would index past the
    // end. Vlids 2, 3, 1 list the third flow first. Slot 0 stays null and is skipped below.
    for (const NetFlow &flow : net.flows)
        byVlid[flow.vlid] = &flow;
    xml.open("virtuallinks");
    for (const NetFlow *flow : byVlid) {
        if (!flow)
            continue;
        xml.open("virtuallink");
        xml.leaf("vlid", flow->vlid);
        for (const std::vector<int> &path : flow->paths)
            xml.leaf("datapath", pathText(net, path));
        xml.close();
    }
    xml.close();
}

void writeFlows(XmlText &xml, const Network &net)
{
    xml.open("flows");
    for (const NetFlow &flow : net.flows) {
        xml.open("flow");
        xml.leaf("type", "\"TT\"");
        xml.leaf("flowID", flow.flowID);
        xml.leaf("period", flow.period);
        xml.leaf("size", flow.size);
        xml.leaf("vlid", flow.vlid);
        xml.open("talker");
        xml.leaf("name", quoted(net.nodes[size_t(flow.talker)].name));
        xml.leaf("txwin", flow.txwin);
        xml.close();
        xml.open("listeners");
        for (const NetListener &listener : flow.listeners) {
            xml.open("listener");
            xml.leaf("name", quoted(net.nodes[size_t(listener.host)].name));
            xml.leaf("rxwin", listener.rxwin);
            xml.close();
        }
        xml.close();
        xml.close();
    }
    xml.close();
}

} // namespace

std::string inputXmlText(const Network &net)
{
    XmlText xml;
    xml.open("vsk_input", "xmlns=\"urn:ietf:params:xml:ns:yang:vsk_input\"");
    writeTopology(xml, net);
    writeVirtualLinks(xml, net);
    writeFlows(xml, net);
    xml.close();
    return xml.take();
}

} // namespace vivivu::netgen
