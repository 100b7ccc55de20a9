/*
 * Assembles an input file by string concatenation. Each builder method appends one finished
 * element to the string of its section and returns the fixture, so calls chain. text() joins the
 * five sections in a fixed order, so the order of calls matters only within a section, where it
 * sets an entry's position in its list. Writing goes to a path relative to the current working
 * directory, which a test therefore has to choose beforehand.
 */
#include "inputfixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Adds the quotes and nothing else: markup characters in the text reach the XML unescaped.
std::string q(const std::string &text)
{
    return '"' + text + '"';
}
} // namespace

InputFixture &InputFixture::host(const std::string &name, int nodeId, int buffernum)
{
    hosts += "<host><hostname>" + q(name) + "</hostname><nodeID>" + std::to_string(nodeId)
             + "</nodeID><opts><MAC>\"00:00:00:00:00:01\"</MAC><MTU>1500</MTU><buffernum>"
             + std::to_string(buffernum) + "</buffernum></opts></host>\n";
    return *this;
}

InputFixture &InputFixture::switchNode(const std::string &name, int nodeId, int buffernum)
{
    switches += "<switch><switchname>" + q(name) + "</switchname><nodeID>" + std::to_string(nodeId)
                + "</nodeID><opts><MAC>\"00:00:00:00:00:02\"</MAC><portnum>8</portnum><MTU>1500"
                  "</MTU><buffernum>"
                + std::to_string(buffernum) + "</buffernum></opts></switch>\n";
    return *this;
}

InputFixture &
InputFixture::link(const std::string &src, int srcPort, const std::string &dst, int dstPort)
{
    links += "<link><srcnode>" + q(src) + "</srcnode><dstnode>" + q(dst) + "</dstnode><srcport>"
             + std::to_string(srcPort) + "</srcport><dstport>" + std::to_string(dstPort)
             + "</dstport><opts><bandwidth>1000</bandwidth></opts></link>\n";
    return *this;
}

InputFixture &InputFixture::virtualLink(int vlid, const std::vector<std::string> &datapaths)
{
    virtualLinks += "<virtuallink><vlid>" + std::to_string(vlid) + "</vlid>";
    // Each string becomes one datapath element, so {"h1,s1,h2"} is a single path of three nodes;
    // an empty list gives a virtual link without paths.
    for (const std::string &path : datapaths)
        virtualLinks += "<datapath>" + q(path) + "</datapath>";
    virtualLinks += "</virtuallink>\n";
    return *this;
}

InputFixture &InputFixture::flow(int flowId,
                                 int period,
                                 int vlid,
                                 const std::string &talker,
                                 const std::string &txwin,
                                 const std::vector<ListenerSpec> &listeners,
                                 const std::string &type)
{
    // Unlike the names, type and the windows are inserted as given. The default type carries its
    // own quotes, which lets a test pass an unquoted one.
    flows += "<flow><type>" + type + "</type><flowID>" + std::to_string(flowId)
             + "</flowID><period>" + std::to_string(period) + "</period><size>64</size><vlid>"
             + std::to_string(vlid) + "</vlid><talker><name>" + q(talker) + "</name><txwin>" + txwin
             + "</txwin></talker><listeners>";
    for (const ListenerSpec &l : listeners)
        flows
            += "<listener><name>" + q(l.name) + "</name><rxwin>" + l.rxwin + "</rxwin></listener>";
    flows += "</listeners></flow>\n";
    return *this;
}

std::string InputFixture::text() const
{
    return "<vsk_input xmlns=\"urn:ietf:params:xml:ns:yang:vsk_input\">\n<topology>\n<hosts>\n"
           + hosts + "</hosts>\n<switches>\n" + switches + "</switches>\n<links>\n" + links
           + "</links>\n</topology>\n<virtuallinks>\n" + virtualLinks + "</virtuallinks>\n<flows>\n"
           + flows + "</flows>\n</vsk_input>\n";
}

void InputFixture::write() const
{
    writeText(text());
}

void InputFixture::writeText(const std::string &xml)
{
    // An output stream does not create folders; an existing folder is no error here.
    std::filesystem::create_directories("ResourceXML");
    std::ofstream("ResourceXML/vsk_input.xml", std::ios::binary) << xml;
}

std::string readWorkingFile(const std::string &relative)
{
    std::ifstream in(relative, std::ios::binary);
    std::ostringstream text;
    // An unopened stream inserts nothing, so a missing file and an empty one give the same result.
    text << in.rdbuf();
    return text.str();
}
