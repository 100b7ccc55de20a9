/*
 * Turns computed stream instances into the plan file in two steps. planFileOf() first reduces each
 * instance to a talker, bridges and listeners, merging the hops that its paths share.
 * writePlanFile() then streams that PlanFile as XML inside writeXmlFile(), so its return value and
 * `reason` come from there. The two steps share no state except the PlanFile, and any PlanFile can
 * be written, wherever it was filled.
 */
#include "io/outputxml.h"

#include "io/flowgroups.h"
#include "io/xmlfilewriter.h"

#include <unordered_set>

namespace vivivu {

namespace {

// The signed numbers of the plan file are written as their unsigned 32-bit
// pattern.
uint32_t fileNumber(int32_t value)
{
    // The conversion is modulo 2^32, so -1 is written as 4294967295 and values from 0 up stay as
    // they are.
    return static_cast<uint32_t>(value);
}

void writeInstance(XmlFileWriter &out, const PlanInstance &instance)
{
    out.open("Instance");
    out.number("flowID", fileNumber(instance.flowID));
    out.number("seq", fileNumber(instance.seq));
    out.open("path_slot");
    out.open("talker");
    out.number("nodeID", fileNumber(instance.talker.nodeID));
    out.number("outport", fileNumber(instance.talker.outport));
    out.number("txslotID", fileNumber(instance.talker.txslotID));
    out.close();
    out.open("bridges");
    for (const PlanBridge &bridge : instance.bridges) {
        out.open("bridge");
        out.number("nodeID", fileNumber(bridge.nodeID));
        out.number("inport", fileNumber(bridge.inport));
        out.number("rxslotID", fileNumber(bridge.rxslotID));
        out.number("outport", fileNumber(bridge.outport));
        out.number("txslotID", fileNumber(bridge.txslotID));
        out.close();
    }
    out.close();
    out.open("listeners");
    for (const PlanListener &listener : instance.listeners) {
        out.open("listener");
        out.number("nodeID", fileNumber(listener.nodeID));
        out.number("inport", fileNumber(listener.inport));
        out.number("rxslotID", fileNumber(listener.rxslotID));
        out.close();
    }
    // Closes listeners; the two calls after it close path_slot and Instance. A close names no
    // element, so each one must pair with its open by order alone.
    out.close();
    out.close();
    out.close();
}

PlanInstance planInstanceOf(const TTStreamInstance &instance)
{
    PlanInstance plan;
    plan.flowID = instance.flowID;
    plan.seq = instance.seq;
    // Needs at least one path, since front() of an empty vector is undefined. The talker's node,
    // port and slot are taken from the first path only.
    const DataPath &first = instance.paths.front();
    plan.talker = {first.talkerID, first.outport, first.txSlot};
    // Hops already written, by node and ports: a path of thousands of bridges
    // must not be compared with itself pairwise.
    std::unordered_set<uint64_t> bridges;
    std::unordered_set<uint32_t> listeners;
    for (const DataPath &path : instance.paths) {
        for (const BridgeHop &bridge : path.bridges) {
            // The node fills the upper 32 bits, the ports 16 bits each: node 3, inport 1, outport
            // 2 gives 3 * 2^32 + 65536 + 2 = 12884967426. The slots are not in the key, so a hop
            // met again on a later path keeps the slots of its first occurrence.
            const uint64_t key
                = uint64_t(bridge.nodeID) << 32 | uint32_t(bridge.inport) << 16 | bridge.outport;
            if (bridges.insert(key).second)
                plan.bridges.push_back(
                    {bridge.nodeID, bridge.inport, bridge.rxSlot, bridge.outport, bridge.txSlot});
        }
        if (listeners.insert(uint32_t(path.listenerID) << 16 | path.inport).second)
            plan.listeners.push_back({path.listenerID, path.inport, path.rxSlot});
    }
    return plan;
}

} // namespace

PlanFile
planFileOf(const std::vector<TTStreamInstance> &instances, uint32_t schedCycle, uint32_t slotLen)
{
    PlanFile plan;
    plan.schedCycle = schedCycle;
    plan.slotLen = slotLen;
    plan.instances.reserve(instances.size());
    for (const TTStreamInstance &instance : instances)
        plan.instances.push_back(planInstanceOf(instance));
    return plan;
}

int writePlanFile(const std::string &path, const PlanFile &plan, std::string &reason)
{
    return writeXmlFile(path, reason, [&](XmlFileWriter &out) {
        out.open("vsk_output");
        // Must directly follow the open: tinyxml2's printer takes attributes only while the start
        // tag is still unfinished.
        out.attribute("xmlns", "urn:ietf:params:xml:ns:yang:vsk_output");
        out.number("schedCycle", plan.schedCycle);
        out.number("slotLen", plan.slotLen);
        out.open("flows");
        writeFlowGroups(out, plan.instances, [&](const PlanInstance &instance) {
            writeInstance(out, instance);
        });
        out.close();
        out.close();
    });
}

} // namespace vivivu
