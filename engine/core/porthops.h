#pragma once

// Where stream instances transmit: the (node, outport) ports of the planning
// phase, in the order of their first use, with the instances that transmit
// through each and the hop at which each one does.

#include "core/ttrecords.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vivivu {

// A transmit hop of an instance: the talker of path `path` (bridge < 0) or
// bridge number `bridge` of that path.
struct HopRef
{
    uint32_t path = 0;
    int32_t bridge = -1;

    bool isTalker() const { return bridge < 0; }
};

// The first hop of the instance at (node, outport): paths in order, in each the
// talker first, then its bridges.
std::optional<HopRef> findHop(const TTStreamInstance &instance, uint16_t node, uint16_t outport);

SlotWindow &hopWindow(TTStreamInstance &instance, HopRef hop);
const SlotWindow &hopWindow(const TTStreamInstance &instance, HopRef hop);

struct PortMember
{
    uint32_t instance = 0; // index into the instance list
    HopRef hop;            // its first hop at the port
};

struct PlanPort
{
    uint16_t nodeID = 0;
    uint16_t outport = 0;
    std::vector<PortMember> members; // instance order, each instance once
};

// All ports of the instance list, nodes in order of first appearance and, within
// a node, ports in order of first appearance.
std::vector<PlanPort> buildPorts(const std::vector<TTStreamInstance> &instances);

// The same grouping as lists of deep copies of the instances.
std::vector<DadaNode> convertInstanceToNode(const std::vector<TTStreamInstance> &instances);

} // namespace vivivu
