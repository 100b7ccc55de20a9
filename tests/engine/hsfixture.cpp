/*
 * Assembles an XML document of flow instances from plain structs by joining strings. Each call to
 * instance() renders its paths at once and stores the text with its flow ID; text() later wraps
 * the stored pieces in the cycle data and flow elements, and write() saves that. Values go in
 * unescaped, so they must already be valid XML text.
 */
#include "hsfixture.h"

#include <filesystem>
#include <fstream>

namespace {
std::string element(const std::string &name, const std::string &text)
{
    return "<" + name + ">" + text + "</" + name + ">";
}
std::string element(const std::string &name, int value)
{
    return element(name, std::to_string(value));
}
} // namespace

// The vlid repeats the flow ID, and period and size are fixed. Returns the object so that calls
// can be chained.
HsFixture &HsFixture::instance(int flowID, int seq, const std::vector<HsPath> &paths)
{
    std::string xml = element("flowID", flowID) + element("vlid", flowID) + element("seq", seq)
                      + element("period", 10) + element("size", 64) + "<path_schedwin>";
    for (const HsPath &p : paths) {
        xml += "<path><talker>" + element("nodeID", p.talker) + element("outport", p.outport)
               + element("schedtxwin", p.txwin) + element("buffernum", p.buffernum) + "</talker>";
        for (const HsBridge &b : p.bridges)
            xml += "<bridge>" + element("nodeID", b.node) + element("inport", b.inport)
                   + element("outport", b.outport) + element("schedtxwin", b.win)
                   + element("buffernum", 4) + "</bridge>";
        xml += "<listener>" + element("nodeID", p.listener) + element("inport", p.inport)
               + element("schedrxwin", p.rxwin) + element("buffernum", 4) + "</listener></path>";
    }
    instances.push_back({flowID, xml + "</path_schedwin>"});
    return *this;
}

HsFixture &HsFixture::cycle(const std::string &cycle, const std::string &length)
{
    schedCycle = cycle;
    slotLen = length;
    return *this;
}

std::string HsFixture::text() const
{
    std::string xml = "<vsk_hs xmlns=\"urn:ietf:params:xml:ns:yang:vsk_hs\">"
                      + element("slotLen", slotLen) + element("schedCycle", schedCycle) + "<flows>";
    for (size_t i = 0; i < instances.size(); ++i) {
        // Only neighbours share a flow: IDs 1, 1, 2 give two flow elements, but 1, 2, 1 give
        // three.
        if (i == 0 || instances[i].flowID != instances[i - 1].flowID)
            xml += i == 0 ? "<flow>" : "</flow><flow>";
        xml += "<Instance>" + instances[i].xml + "</Instance>";
    }
    // Without instances no flow was opened, so none is closed.
    if (!instances.empty())
        xml += "</flow>";
    return xml + "</flows></vsk_hs>\n";
}

// The path is relative, so the test has to make its scratch directory current first.
void HsFixture::write() const
{
    std::filesystem::create_directories("OutputXML");
    std::ofstream("OutputXML/vsk_hs.xml", std::ios::binary) << text();
}
