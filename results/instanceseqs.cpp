/*
 * Indexes one node's use of slots in one direction, so that a table cell can be traced back to its
 * planned instance. The constructor walks the plan once, and seqOf then answers from the map
 * without going through the records again.
 */
#include "instanceseqs.h"

InstanceSeqs::InstanceSeqs(const vivivu::PlanFile &plan, int node, bool send)
{
    for (const vivivu::PlanInstance &instance : plan.instances) {
        const int flow = instance.flowID;
        if (send && instance.talker.nodeID == node)
            add(instance.talker.outport, flow, instance.talker.txslotID, instance.seq);
        for (const vivivu::PlanBridge &bridge : instance.bridges) {
            if (bridge.nodeID != node)
                continue;
            if (send)
                add(bridge.outport, flow, bridge.txslotID, instance.seq);
            else
                add(bridge.inport, flow, bridge.rxslotID, instance.seq);
        }
        if (send)
            continue;
        for (const vivivu::PlanListener &listener : instance.listeners) {
            if (listener.nodeID == node)
                add(listener.inport, flow, listener.rxslotID, instance.seq);
        }
    }
}

int InstanceSeqs::seqOf(int port, int flow, int slot) const
{
    const auto found = seqs.find({port, flow, slot});
    return found == seqs.end() ? -1 : found->second;
}

void InstanceSeqs::add(int port, int flow, int slot, int seq)
{
    // emplace leaves an existing key alone: if seq 0 and seq 1 both give port 1, flow 3, slot 12,
    // seqOf returns 0.
    seqs.emplace(std::make_tuple(port, flow, slot), seq);
}
