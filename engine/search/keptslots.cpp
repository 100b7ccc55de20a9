/*
 * Finds the instances that can keep the transmit slots an earlier plan gave them. keptSlotsOf()
 * looks each one up by flow and sequence number, compares its route with the planned one, and then
 * takes over the slots if they fit the model's ranges and gaps. Each instance is judged alone, so
 * a kept mark says nothing about other instances at the same port.
 */
#include "search/keptslots.h"

#include <unordered_map>

namespace vivivu {

namespace {

// Bridges and listeners are compared position by position, so the same ones in another order count
// as a different route. Slots play no part.
bool samePaths(const PlanInstance &a, const PlanInstance &b)
{
    if (a.talker.nodeID != b.talker.nodeID || a.talker.outport != b.talker.outport
        || a.bridges.size() != b.bridges.size() || a.listeners.size() != b.listeners.size())
        return false;
    for (size_t k = 0; k < a.bridges.size(); ++k) {
        const PlanBridge &x = a.bridges[k], &y = b.bridges[k];
        if (x.nodeID != y.nodeID || x.inport != y.inport || x.outport != y.outport)
            return false;
    }
    for (size_t k = 0; k < a.listeners.size(); ++k) {
        if (a.listeners[k].nodeID != b.listeners[k].nodeID
            || a.listeners[k].inport != b.listeners[k].inport)
            return false;
    }
    return true;
}

// Each half keeps its low 32 bits, so keys are distinct for values that fit in them: (3, 5) gives
// 3 * 2^32 + 5. The cast of `low` stops a negative number from spreading into the upper half.
uint64_t pairKey(int64_t high, int64_t low)
{
    return uint64_t(uint32_t(high)) << 32 | uint32_t(low);
}

// Gives the instance's hops the earlier transmit slots of their ports; false
// when one is outside its range or breaks a gap.
bool takeSlots(const PlanInstance &before,
               const SearchModel &model,
               uint32_t instance,
               std::vector<int32_t> &slots)
{
    std::unordered_map<uint64_t, int32_t> txSlot;
    txSlot.emplace(pairKey(before.talker.nodeID, before.talker.outport), before.talker.txslotID);
    for (const PlanBridge &bridge : before.bridges)
        txSlot.emplace(pairKey(bridge.nodeID, bridge.outport), bridge.txslotID);
    for (uint32_t hop = model.hopBegin[instance]; hop < model.hopBegin[instance + 1]; ++hop) {
        const SearchPort &port = model.ports[model.hopPort[hop]];
        const auto it = txSlot.find(pairKey(port.nodeID, port.outport));
        if (it == txSlot.end() || it->second < model.range[hop].lo
            || it->second > model.range[hop].hi)
            return false;
        // Slots are stored before later hops and the gaps are checked, so after a false result
        // some entries may be filled; they count only where the instance is marked kept.
        slots[hop] = it->second;
    }
    for (uint32_t g = model.gapBegin[instance]; g < model.gapBegin[instance + 1]; ++g) {
        const HopGap &gap = model.gaps[g];
        // Both limits are inclusive: from slot 4, gaps of 1 to 10 allow slots 5 to 14.
        const int64_t d = int64_t(slots[gap.to]) - slots[gap.from];
        if (d < gap.minGap || d > gap.maxGap)
            return false;
    }
    return true;
}

} // namespace

KeptSlots keptSlotsOf(const PlanFile &earlier,
                      const std::vector<TTStreamInstance> &instances,
                      const SearchModel &model,
                      uint32_t schedCycle,
                      uint32_t slotLen)
{
    KeptSlots kept;
    kept.earlier.assign(instances.size(), 0);
    kept.kept.assign(instances.size(), 0);
    kept.slots.assign(model.hopCount(), 0);
    kept.cycleChanged = earlier.schedCycle != schedCycle || earlier.slotLen != slotLen;
    std::unordered_map<uint64_t, const PlanInstance *> byInstance;
    // The map points into `earlier`, which outlives it; of two entries with the same key the first
    // one stays.
    for (const PlanInstance &planned : earlier.instances)
        byInstance.emplace(pairKey(planned.flowID, planned.seq), &planned);
    // Index i serves both lists, so the model must hold the instances in this same order.
    for (uint32_t i = 0; i < instances.size(); ++i) {
        const auto it = byInstance.find(pairKey(instances[i].flowID, instances[i].seq));
        if (it == byInstance.end())
            continue;
        kept.earlier[i] = 1;
        if (kept.cycleChanged)
            continue;
        // Passing the instance through planFileOf() gives both sides the same form for
        // samePaths().
        const PlanInstance now = planFileOf({instances[i]}, schedCycle, slotLen).instances.front();
        kept.kept[i] = samePaths(*it->second, now) && takeSlots(*it->second, model, i, kept.slots);
    }
    return kept;
}

} // namespace vivivu
