/*
 * Tests a finished plan rule by rule and stops at the first violation. Each rule function returns
 * an empty text when its rule holds; otherwise it describes the violation and fills the caller's
 * record through broken(). checkPlan() fixes the order, and the cycle rule relies on shared hops
 * having been found equal before it. Both instance lists must match in order, paths and bridges,
 * because they are walked by the same indices.
 */
#include "plan/plancheck.h"

#include "core/numbertext.h"
#include "core/reasonwording.h"

#include <algorithm>
#include <unordered_map>

namespace vivivu {

namespace {

// Node in the upper 16 bits and port in the lower, so different pairs never collide: node 10 port
// 2 gives 655362.
uint32_t portKey(uint16_t node, uint16_t port)
{
    return uint32_t(node) << 16 | port;
}

// The record of a broken rule: the instance (the first of two), where, and the
// other instance of a rule that weighs two.
void broken(FailureRecord &record,
            const TTStreamInstance &instance,
            uint16_t node,
            uint16_t port,
            bool inport,
            const TTStreamInstance *other = nullptr)
{
    // Clears everything first, so no field of an earlier failure survives. Extra fields such as
    // the window must therefore be set after this call.
    record = FailureRecord();
    record.kind = FailureKind::PlanCheckRule;
    record.flow = instance.flowID;
    record.seq = instance.seq;
    record.node = node;
    record.port = port;
    record.inport = inport;
    if (other)
        record.instances = {{instance.flowID, instance.seq}, {other->flowID, other->seq}};
}

// Calls f(node, outport, slot) for every transmit hop of every path.
template<typename F>
void forEachTransmit(const TTStreamInstance &instance, F &&f)
{
    // A hop that several paths share is reported once for each of them, so callers have to expect
    // repeats. The listener's reception is not a transmission and is left out.
    for (const DataPath &path : instance.paths) {
        f(path.talkerID, path.outport, path.txSlot);
        for (const BridgeHop &bridge : path.bridges)
            f(bridge.nodeID, bridge.outport, bridge.txSlot);
    }
}

// Remembers the first slot seen for each port of the instance and compares later paths with it.
// Transmissions are compared first, then receptions at the listeners.
std::string sharedHopsAgree(const TTStreamInstance &instance, FailureRecord &record)
{
    std::unordered_map<uint32_t, int32_t> transmit, receive;
    std::string violation;
    forEachTransmit(instance, [&](uint16_t node, uint16_t port, int32_t slot) {
        const auto [it, fresh] = transmit.emplace(portKey(node, port), slot);
        // The callback cannot end the walk, so the test for an empty text keeps the first
        // violation from being overwritten by later ones.
        if (!fresh && it->second != slot && violation.empty()) {
            violation = "paths sharing a hop transmit in different slots: " + instanceName(instance)
                        + " " + portName(node, port) + " slots " + std::to_string(it->second)
                        + " and " + std::to_string(slot);
            broken(record, instance, node, port, false);
        }
    });
    for (const DataPath &path : instance.paths) {
        const auto [it, fresh]
            = receive.emplace(portKey(path.listenerID, path.inport), path.rxSlot);
        // Still guarded by the same text, so a transmit violation found above wins over a receive
        // violation.
        if (!fresh && it->second != path.rxSlot && violation.empty()) {
            violation
                = "paths to one listener receive in different slots: " + instanceName(instance)
                  + " " + inportName(path.listenerID, path.inport) + " slots "
                  + std::to_string(it->second) + " and " + std::to_string(path.rxSlot);
            broken(record, instance, path.listenerID, path.inport, true);
        }
    }
    return violation;
}

// Enters each transmission under its port and slot. The first instance to claim an entry keeps it,
// and a different instance arriving at the same entry is the violation.
std::string noSharedSlots(const std::vector<TTStreamInstance> &planned, FailureRecord &record)
{
    std::unordered_map<uint64_t, uint32_t> holder; // (node, port, slot) -> instance
    for (uint32_t i = 0; i < planned.size(); ++i) {
        std::string violation;
        forEachTransmit(planned[i], [&](uint16_t node, uint16_t port, int32_t slot) {
            // The port key fills the upper half and the slot the lower. The cast to 32 bits
            // matters because this rule runs before the range check: a negative slot would
            // otherwise spread its sign bits over the port.
            const uint64_t key = uint64_t(portKey(node, port)) << 32 | uint32_t(slot);
            const auto [it, fresh] = holder.emplace(key, i);
            // Finding its own index only means that the instance's paths share this hop, which is
            // allowed.
            if (!fresh && it->second != i && violation.empty()) {
                violation = "two instances transmit in one slot: "
                            + instanceName(planned[it->second]) + " and " + instanceName(planned[i])
                            + " at " + portName(node, port) + " slot " + std::to_string(slot);
                // The holder came earlier in the list, so it is the one recorded as the first of
                // the two.
                broken(record, planned[it->second], node, port, false, &planned[i]);
            }
        });
        if (!violation.empty())
            return violation;
    }
    return {};
}

// Compares the slots of the plan with the windows of `asRead`, path by path: talker, bridges, then
// listener.
std::string slotsInWindows(const TTStreamInstance &planned,
                           const TTStreamInstance &asRead,
                           int32_t maxSlot,
                           FailureRecord &record)
{
    const auto check
        = [&](int32_t slot, const SlotWindow &window, uint16_t node, uint16_t port, bool inport) {
              const std::string hop = inport ? inportName(node, port) : portName(node, port);
              std::string violation;
              // Both window ends are allowed, so window 3..5 accepts 5 and refuses 6. An empty
              // window refuses every slot. The slot table is looked at only for a slot that its
              // window accepts.
              if (slot < window.start || slot > window.end)
                  violation = "slot outside its window: " + instanceName(planned) + " " + hop
                              + " slot " + std::to_string(slot) + ", window " + windowText(window);
              else if (slot < 0 || slot > maxSlot)
                  violation = "slot outside the slot table 0.." + std::to_string(maxSlot) + ": "
                              + instanceName(planned) + " " + hop + " slot " + std::to_string(slot);
              if (!violation.empty()) {
                  broken(record, planned, node, port, inport);
                  // Set after broken(), which would have wiped it.
                  record.window = window;
              }
              return violation;
          };
    for (size_t p = 0; p < planned.paths.size(); ++p) {
        const DataPath &path = planned.paths[p];
        const DataPath &read = asRead.paths[p];
        std::string violation = check(path.txSlot, read.txWin, path.talkerID, path.outport, false);
        // The loop condition ends the walk at the first bad bridge, so its text and record stay
        // those of one hop.
        for (size_t b = 0; violation.empty() && b < path.bridges.size(); ++b) {
            const BridgeHop &bridge = path.bridges[b];
            violation
                = check(bridge.txSlot, read.bridges[b].win, bridge.nodeID, bridge.outport, false);
        }
        if (violation.empty())
            violation = check(path.rxSlot, read.rxWin, path.listenerID, path.inport, true);
        if (!violation.empty())
            return violation;
    }
    return {};
}

std::string framesMoveForward(const TTStreamInstance &instance, FailureRecord &record)
{
    for (const DataPath &path : instance.paths) {
        for (const BridgeHop &bridge : path.bridges) {
            // A frame received in slot 4 can leave in slot 5 at the earliest. The sum is formed in
            // 64 bits so that the largest slot number cannot overflow.
            if (bridge.txSlot < int64_t(bridge.rxSlot) + 1) {
                broken(record, instance, bridge.nodeID, bridge.outport, false);
                return "a bridge transmits before the slot after it receives: "
                       + instanceName(instance) + " " + portName(bridge.nodeID, bridge.outport)
                       + " receives in slot " + std::to_string(bridge.rxSlot)
                       + ", transmits in slot " + std::to_string(bridge.txSlot);
            }
        }
        // The listener receives in the very slot in which the last bridge sends. A path without
        // bridges has no such slot to compare and passes.
        if (!path.bridges.empty() && path.rxSlot != path.bridges.back().txSlot) {
            broken(record, instance, path.listenerID, path.inport, true);
            return "a listener receives in another slot than the last bridge transmits: "
                   + instanceName(instance) + " " + inportName(path.listenerID, path.inport)
                   + " slot " + std::to_string(path.rxSlot) + ", last bridge slot "
                   + std::to_string(path.bridges.back().txSlot);
        }
    }
    return {};
}

// One transmission of a port in the repeating cycle.
struct CycleHop
{
    // Where the slot falls in the cycle as SlotCycle computes it; sorting and meeting tests use
    // this, not the slot number.
    uint64_t position;
    // The slot as planned, kept for the message.
    int32_t slot;
    // Index into the planned list; it breaks ties in the sort and decides who is named first.
    uint32_t instance;
};

std::string cycleText(const SlotCycle &cycle)
{
    return "a cycle of " + std::to_string(cycle.cycle()) + " us in slots of "
           + std::to_string(cycle.slotLength()) + " us";
}

// Sorted by position, neighbours on the circle are the closest pairs, so the
// port has two transmissions that meet in some cycle exactly when a pair of
// neighbours (the last and the first included) meets.
std::string meetingInCycle(const std::vector<TTStreamInstance> &planned,
                           std::vector<CycleHop> &hops,
                           const SlotCycle &cycle,
                           uint16_t node,
                           uint16_t port,
                           FailureRecord &record)
{
    // A single hop would be its own neighbour on the circle and be compared with itself.
    if (hops.size() < 2)
        return {};
    // The tie-break by instance makes the reported pair the same on every run, since std::sort
    // does not keep equal elements in order.
    std::sort(hops.begin(), hops.end(), [](const CycleHop &a, const CycleHop &b) {
        return a.position < b.position || (a.position == b.position && a.instance < b.instance);
    });
    for (size_t k = 0; k < hops.size(); ++k) {
        const CycleHop *a = &hops[k];
        // The remainder pairs the last hop with the first, closing the circle: of three hops, k =
        // 2 is compared with 0.
        const CycleHop *b = &hops[(k + 1) % hops.size()];
        if (!cycle.positionsMeet(a->position, b->position))
            continue;
        // Position order need not be list order, so the pair is swapped to name the earlier
        // instance first.
        if (b->instance < a->instance)
            std::swap(a, b);
        broken(record, planned[a->instance], node, port, false, &planned[b->instance]);
        return "two instances transmit at the same time in successive cycles: "
               + instanceName(planned[a->instance]) + " slot " + std::to_string(a->slot) + " and "
               + instanceName(planned[b->instance]) + " slot " + std::to_string(b->slot) + " at "
               + portName(node, port) + " (" + cycleText(cycle) + ")";
    }
    return {};
}

std::string noMeetingsInCycle(const std::vector<TTStreamInstance> &planned,
                              const SlotCycle &cycle,
                              FailureRecord &record)
{
    // Without a repeating cycle, no transmission can meet one of a later cycle.
    if (!cycle.repeats())
        return {};
    struct Port
    {
        uint16_t node;
        uint16_t outport;
        std::vector<CycleHop> hops;
    };
    // Ports are kept in order of first use and the map only finds them, so the violation reported
    // does not depend on hash order.
    std::vector<Port> ports;
    std::unordered_map<uint32_t, size_t> index;
    for (uint32_t i = 0; i < planned.size(); ++i) {
        forEachTransmit(planned[i], [&](uint16_t node, uint16_t outport, int32_t slot) {
            // The current size is the index the port will get if it is new; for a known port
            // emplace leaves the stored index alone.
            const auto [it, fresh] = index.emplace(portKey(node, outport), ports.size());
            if (fresh)
                ports.push_back({node, outport, {}});
            std::vector<CycleHop> &hops = ports[it->second].hops;
            // The paths of a multicast instance share a hop: it is one transmission.
            if (hops.empty() || hops.back().instance != i)
                hops.push_back({cycle.position(slot), slot, i});
        });
    }
    for (Port &port : ports) {
        if (std::string v
            = meetingInCycle(planned, port.hops, cycle, port.node, port.outport, record);
            !v.empty())
            return v;
    }
    return {};
}

} // namespace

std::string checkPlan(const std::vector<TTStreamInstance> &planned,
                      const std::vector<TTStreamInstance> &asRead,
                      int32_t maxSlot,
                      const SlotCycle &cycle,
                      FailureRecord *failure)
{
    FailureRecord unused;
    // A local record takes the place of a missing one, so the rules can write without testing for
    // null. When the plan passes, nothing is written and `failure` keeps its former content.
    FailureRecord &record = failure ? *failure : unused;
    for (const TTStreamInstance &instance : planned) {
        if (std::string v = sharedHopsAgree(instance, record); !v.empty())
            return v;
    }
    if (std::string v = noSharedSlots(planned, record); !v.empty())
        return v;
    for (size_t i = 0; i < planned.size(); ++i) {
        if (std::string v = slotsInWindows(planned[i], asRead[i], maxSlot, record); !v.empty())
            return v;
    }
    for (const TTStreamInstance &instance : planned) {
        if (std::string v = framesMoveForward(instance, record); !v.empty())
            return v;
    }
    return noMeetingsInCycle(planned, cycle, record);
}

} // namespace vivivu
