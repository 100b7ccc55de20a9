/*
 * Compares two plans port by port and flow by flow. slotsAtPorts turns a plan into a map from port
 * to instance to slot; portChanges walks the ports of both maps and has changesAt sort the
 * differences into removed, moved and added. diffPlans does this for the transmit side and adds
 * the flows whose worst latency differs. Instances are matched by flow and seq, and the ordered
 * maps and sets make the results run in ascending order of node and port, then flow and seq.
 */
#include "diff/plandiff.h"

#include "latency/pathlatency.h"

#include <map>
#include <set>
#include <utility>

namespace vivivu {

namespace {

using InstanceKey = std::pair<int32_t, int32_t>; // flow, seq
using PortKey = std::pair<int32_t, int32_t>;     // node, port
using PortSlots = std::map<PortKey, std::map<InstanceKey, int32_t>>;

PortSlots slotsAtPorts(const PlanFile &plan, HopSide side)
{
    PortSlots ports;
    for (const PlanInstance &instance : plan.instances) {
        const InstanceKey key{instance.flowID, instance.seq};
        const auto put = [&](int32_t node, int32_t port, int32_t slot) {
            // emplace keeps the first slot when an instance comes to the same port again, so each
            // instance has one slot per port.
            ports[{node, port}].emplace(key, slot);
        };
        if (side == HopSide::Transmit) {
            put(instance.talker.nodeID, instance.talker.outport, instance.talker.txslotID);
            for (const PlanBridge &bridge : instance.bridges)
                put(bridge.nodeID, bridge.outport, bridge.txslotID);
        } else {
            for (const PlanBridge &bridge : instance.bridges)
                put(bridge.nodeID, bridge.inport, bridge.rxslotID);
            for (const PlanListener &listener : instance.listeners)
                put(listener.nodeID, listener.inport, listener.rxslotID);
        }
    }
    return ports;
}

InstanceSlot instanceSlot(const std::pair<const InstanceKey, int32_t> &entry)
{
    return {entry.first.first, entry.first.second, entry.second};
}

// The changes at one port; both maps ordered by instance.
PortChanges changesAt(const PortKey &port,
                      const std::map<InstanceKey, int32_t> &before,
                      const std::map<InstanceKey, int32_t> &after)
{
    PortChanges changes;
    changes.node = port.first;
    changes.port = port.second;
    // Slot numbers are compared as they stand, even between plans of different slot lengths. With
    // slots {A: 3, B: 5} before and {B: 7, C: 1} after, A is removed, B moved from 5 to 7 and C
    // added.
    for (const auto &entry : before) {
        const auto now = after.find(entry.first);
        if (now == after.end())
            changes.removed.push_back(instanceSlot(entry));
        else if (now->second != entry.second)
            changes.moved.push_back(
                {entry.first.first, entry.first.second, entry.second, now->second});
    }
    for (const auto &entry : after) {
        if (!before.count(entry.first))
            changes.added.push_back(instanceSlot(entry));
    }
    return changes;
}

std::optional<int64_t> worstOf(const std::map<int32_t, int64_t> &worst, int32_t flow)
{
    const auto found = worst.find(flow);
    if (found == worst.end())
        return std::nullopt;
    return found->second;
}

} // namespace

size_t PlanDiff::movedInstances() const
{
    // A set, because an instance that moved at three ports has three entries but counts once.
    std::set<InstanceKey> moved;
    for (const PortChanges &port : ports) {
        for (const SlotMove &move : port.moved)
            moved.emplace(move.flow, move.seq);
    }
    return moved.size();
}

std::vector<PortChanges> portChanges(const PlanFile &before, const PlanFile &after, HopSide side)
{
    const PortSlots old = slotsAtPorts(before, side);
    const PortSlots now = slotsAtPorts(after, side);
    std::set<PortKey> keys;
    for (const auto &entry : old)
        keys.insert(entry.first);
    for (const auto &entry : now)
        keys.insert(entry.first);
    // Stands in for a port that one plan does not use, so that everything the other plan has there
    // comes out as added or removed.
    static const std::map<InstanceKey, int32_t> none;
    std::vector<PortChanges> changes;
    for (const PortKey &key : keys) {
        const auto o = old.find(key);
        const auto n = now.find(key);
        PortChanges port
            = changesAt(key, o == old.end() ? none : o->second, n == now.end() ? none : n->second);
        if (!port.added.empty() || !port.removed.empty() || !port.moved.empty())
            changes.push_back(std::move(port));
    }
    return changes;
}

PlanDiff diffPlans(const PlanFile &before, const PlanFile &after)
{
    PlanDiff diff;
    diff.cycleBefore = before.schedCycle;
    diff.cycleAfter = after.schedCycle;
    diff.slotLenBefore = before.slotLen;
    diff.slotLenAfter = after.slotLen;
    diff.ports = portChanges(before, after, HopSide::Transmit);

    const std::map<int32_t, int64_t> old = worstLatencyByFlow(pathLatencies(before));
    const std::map<int32_t, int64_t> now = worstLatencyByFlow(pathLatencies(after));
    // Taken from the instances of both plans, so that a flow present in only one of them is looked
    // at too.
    std::set<int32_t> flows;
    for (const PlanInstance &instance : before.instances)
        flows.insert(instance.flowID);
    for (const PlanInstance &instance : after.instances)
        flows.insert(instance.flowID);
    for (const int32_t flow : flows) {
        const std::optional<int64_t> was = worstOf(old, flow);
        const std::optional<int64_t> is = worstOf(now, flow);
        // An empty optional equals only another empty one: a flow with a latency in one plan alone
        // is listed with the other side empty, and one with none in either is left out.
        if (was != is)
            diff.latency.push_back({flow, was, is});
    }
    return diff;
}

} // namespace vivivu
