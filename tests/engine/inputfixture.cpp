/*
 * Collects the input as XML fragments, one string for each kind of element, and joins them only
 * when the text is asked for. The building methods return the object itself, so calls can be
 * chained. Elements of one kind keep the order of their calls, while calls of different kinds may
 * be mixed freely. Nothing is checked, so a test can also describe a network that is inconsistent.
 */
#include "inputfixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Adds the quotes that are part of the element's text; markup characters are not escaped.
std::string q(const std::string &text)
{
    return '"' + text + '"';
}
} // namespace

InputFixture &InputFixture::slotLen(const std::string &text)
{
    // Assigned, not appended as in the other methods: a second call replaces the first.
    slotLength = "<slotLen>" + text + "</slotLen>\n";
    return *this;
}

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
    // The type and the windows go in as given, so a caller's type must bring its own quotes, as
    // the default does.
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
    return "<vsk_input xmlns=\"urn:ietf:params:xml:ns:yang:vsk_input\">\n" + slotLength
           + "<topology>\n<hosts>\n" + hosts + "</hosts>\n<switches>\n" + switches
           + "</switches>\n<links>\n" + links + "</links>\n</topology>\n<virtuallinks>\n"
           + virtualLinks + "</virtuallinks>\n<flows>\n" + flows + "</flows>\n</vsk_input>\n";
}

void InputFixture::write() const
{
    writeText(text());
}

void InputFixture::writeText(const std::string &xml)
{
    std::filesystem::create_directories("ResourceXML");
    // Replaces an earlier file; the temporary stream closes at the end of the statement, so the
    // text can be read on return.
    std::ofstream("ResourceXML/vsk_input.xml", std::ios::binary) << xml;
}

InputFixture longWaitNetwork()
{
    InputFixture f;
    f.host("h1", 1, 4).host("h2", 2, 4).host("h3", 3, 4);
    // No link reaches s2; it is added last because the last switch's buffernum sets B.
    f.switchNode("s1", 10, 1).switchNode("s2", 11, 4);
    f.link("h1", 1, "s1", 1).link("s1", 2, "h2", 1).link("h3", 1, "s1", 3);
    f.virtualLink(1, {"h1,s1,h2"}).virtualLink(2, {"h3,s1,h2"});
    // With slots of 200 microseconds, [200,400] is slot 1 alone, and arrival by 600 leaves only
    // slot 2 at s1.
    f.flow(3, 2000, 2, "h3", "[200,400]", {{"h2", "[0,600]"}});
    f.flow(1, 2000, 1, "h1", "[0,400]", {{"h2", "[0,2000]"}});
    // Same port and window as flow 1: the two share slots 0 and 1 at h1, one each.
    f.flow(2, 2000, 1, "h1", "[0,400]", {{"h2", "[0,2000]"}});
    return f;
}
