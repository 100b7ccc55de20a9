#include "io/outputxml.h"

#include "io/outputfilewriting.h"
#include "plan/ttplanner.h"

#include <algorithm>

namespace vivivu {

namespace {

uint32_t slotNumber(int32_t slot)
{
    return static_cast<uint32_t>(slot);
}

void writeInstance(XmlFileWriter &out,
                   const TTStreamInstance &instance,
                   std::vector<const BridgeHop *> &bridges,
                   std::vector<const DataPath *> &listeners)
{
    out.open("Instance");
    out.number("flowID", instance.flowID);
    out.number("seq", instance.seq);
    out.open("path_slot");
    const DataPath &first = instance.paths.front();
    out.open("talker");
    out.number("nodeID", first.talkerID);
    out.number("outport", first.outport);
    out.number("txslotID", slotNumber(first.txSlot));
    out.close();

    // Hops shared by several paths are written once, with their first slots.
    bridges.clear();
    listeners.clear();
    for (const DataPath &path : instance.paths) {
        for (const BridgeHop &bridge : path.bridges) {
            const bool known = std::any_of(bridges.begin(), bridges.end(), [&](const BridgeHop *b) {
                return b->nodeID == bridge.nodeID && b->inport == bridge.inport
                       && b->outport == bridge.outport;
            });
            if (!known)
                bridges.push_back(&bridge);
        }
        const bool known = std::any_of(listeners.begin(), listeners.end(), [&](const DataPath *l) {
            return l->listenerID == path.listenerID && l->inport == path.inport;
        });
        if (!known)
            listeners.push_back(&path);
    }
    out.open("bridges");
    for (const BridgeHop *bridge : bridges) {
        out.open("bridge");
        out.number("nodeID", bridge->nodeID);
        out.number("inport", bridge->inport);
        out.number("rxslotID", slotNumber(bridge->rxSlot));
        out.number("outport", bridge->outport);
        out.number("txslotID", slotNumber(bridge->txSlot));
        out.close();
    }
    out.close();
    out.open("listeners");
    for (const DataPath *path : listeners) {
        out.open("listener");
        out.number("nodeID", path->listenerID);
        out.number("inport", path->inport);
        out.number("rxslotID", slotNumber(path->rxSlot));
        out.close();
    }
    out.close();
    out.close();
    out.close();
}

} // namespace

int writeOutputXml(TTPlanner &planner)
{
    return writeOutputFile(OutputFileName, planner.reason, [&](XmlFileWriter &out) {
        out.open("vsk_output");
        out.attribute("xmlns", "urn:ietf:params:xml:ns:yang:vsk_output");
        out.number("schedCycle", planner.schedCycle);
        out.number("slotLen", planner.slotLen);
        out.open("flows");
        std::vector<const BridgeHop *> bridges;
        std::vector<const DataPath *> listeners;
        writeFlowGroups(out, planner.TTStreamInstanceList, [&](const TTStreamInstance &instance) {
            writeInstance(out, instance, bridges, listeners);
        });
        out.close();
        out.close();
    });
}

} // namespace vivivu
