/*
 * Turns the instance records into the XML elements that readHsFile looks up by name. writeHsFile
 * passes writeXmlFile a callback that emits the header values, then lets writeFlowGroups put flow
 * elements around what writeInstance emits. As close takes no name, opens and closes must pair up,
 * innermost first.
 */
#include "io/hsxml.h"

#include "core/numbertext.h"
#include "io/flowgroups.h"
#include "io/xmlfilewriter.h"

namespace vivivu {

namespace {

void writeInstance(XmlFileWriter &out, const TTStreamInstance &instance)
{
    out.open("Instance");
    out.number("flowID", instance.flowID);
    out.number("vlid", instance.vlid);
    out.number("seq", instance.seq);
    // Counted in slots, unlike slotLen and schedCycle, which are microseconds.
    out.number("period", instance.period);
    out.number("size", instance.size);
    out.open("path_schedwin");
    for (const DataPath &path : instance.paths) {
        out.open("path");
        out.open("talker");
        out.number("nodeID", path.talkerID);
        out.number("outport", path.outport);
        out.text("schedtxwin", windowText(path.txWin));
        out.number("buffernum", path.buffernum);
        out.close();
        // The reader refuses a path without a bridge, so an empty list here gives a file that
        // cannot be read back.
        for (const BridgeHop &bridge : path.bridges) {
            out.open("bridge");
            out.number("nodeID", bridge.nodeID);
            out.number("inport", bridge.inport);
            out.number("outport", bridge.outport);
            out.text("schedtxwin", windowText(bridge.win));
            out.number("buffernum", bridge.buffernum);
            out.close();
        }
        out.open("listener");
        out.number("nodeID", path.listenerID);
        out.number("inport", path.inport);
        out.text("schedrxwin", windowText(path.rxWin));
        out.number("buffernum", path.listenerBufferNum);
        out.close();
        out.close();
    }
    out.close();
    out.close();
}

} // namespace

int writeHsFile(const std::string &path, const HsFile &file, std::string &reason)
{
    return writeXmlFile(path, reason, [&](XmlFileWriter &out) {
        out.open("vsk_hs");
        out.attribute("xmlns", "urn:ietf:params:xml:ns:yang:vsk_hs");
        out.number("slotLen", file.slotLen);
        out.number("schedCycle", file.schedCycle);
        out.open("flows");
        // Only neighbours are grouped: flowIDs 1, 1, 2, 1 give three flow elements, which keeps
        // the instances in list order.
        writeFlowGroups(out, file.instances, [&](const TTStreamInstance &instance) {
            writeInstance(out, instance);
        });
        out.close();
        out.close();
    });
}

} // namespace vivivu
