#pragma once

// What changed from one plan to another, port by port: the instances
// (flowID, seq) a port carries in the second plan only (added), in the first
// only (removed), and in both at another slot (moved). Also the worst latency
// of each flow that changed, and the cycle and slot length when they did. The
// command-line comparison prints it; the desktop program marks the moved
// cells of a plan made while keeping the one shown before.

#include "io/outputxml.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vivivu {

// The slots of one side of a hop: transmit (a talker's or a bridge's outport)
// or receive (a bridge's or a listener's inport).
enum class HopSide { Transmit, Receive };

struct InstanceSlot
{
    int32_t flow = 0;
    int32_t seq = 0;
    int32_t slot = 0;

    bool operator==(const InstanceSlot &o) const
    {
        return flow == o.flow && seq == o.seq && slot == o.slot;
    }
};

struct SlotMove
{
    int32_t flow = 0;
    int32_t seq = 0;
    int32_t from = 0;
    int32_t to = 0;

    bool operator==(const SlotMove &o) const
    {
        return flow == o.flow && seq == o.seq && from == o.from && to == o.to;
    }
};

// One port that changed; each list by flow, then seq.
struct PortChanges
{
    int32_t node = 0;
    int32_t port = 0;
    std::vector<InstanceSlot> added;
    std::vector<InstanceSlot> removed;
    std::vector<SlotMove> moved;
};

// A flow whose worst path latency differs; none on the side without the flow
// or without a listener of it.
struct FlowLatencyChange
{
    int32_t flow = 0;
    std::optional<int64_t> beforeUs;
    std::optional<int64_t> afterUs;
};

struct PlanDiff
{
    uint32_t cycleBefore = 0, cycleAfter = 0;     // microseconds
    uint32_t slotLenBefore = 0, slotLenAfter = 0; // microseconds
    // The transmitting ports that changed, by node, then port.
    std::vector<PortChanges> ports;
    // By flow.
    std::vector<FlowLatencyChange> latency;

    bool headerChanged() const
    {
        return cycleBefore != cycleAfter || slotLenBefore != slotLenAfter;
    }
    bool equal() const { return !headerChanged() && ports.empty() && latency.empty(); }
    // The instances with at least one moved hop.
    size_t movedInstances() const;
};

PlanDiff diffPlans(const PlanFile &before, const PlanFile &after);

// The ports of one side of the hops that changed, by node, then port. A hop
// that an instance has twice at one port (only a malformed plan lists it so)
// counts with its first slot.
std::vector<PortChanges> portChanges(const PlanFile &before, const PlanFile &after, HopSide side);

} // namespace vivivu
