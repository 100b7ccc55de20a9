/*
 * Groups the transmit hops of stream instances by the port they leave through. buildPorts walks
 * each instance's paths, talker first and then bridges, and records for each port which instances
 * use it and at which hop. Those hop references are indices that hopWindow resolves to the slot
 * window, and findHop looks one up directly. convertInstanceToNode reshapes the same grouping into
 * nodes holding copies of the instances.
 */
#include "core/porthops.h"

#include "core/tracesink.h"

#include <unordered_map>

namespace vivivu {

std::optional<HopRef> findHop(const TTStreamInstance &instance, uint16_t node, uint16_t outport)
{
    for (uint32_t p = 0; p < instance.paths.size(); ++p) {
        const DataPath &path = instance.paths[p];
        // Stopping at the first match gives the same hop that buildPorts stores, as both walk in
        // the same order.
        if (path.talkerID == node && path.outport == outport)
            return HopRef{p, -1};
        for (size_t b = 0; b < path.bridges.size(); ++b) {
            if (path.bridges[b].nodeID == node && path.bridges[b].outport == outport)
                return HopRef{p, int32_t(b)};
        }
    }
    return std::nullopt;
}

// Indexes without a bounds check, so the hop must belong to this instance and its paths must not
// have been reshaped since.
SlotWindow &hopWindow(TTStreamInstance &instance, HopRef hop)
{
    DataPath &path = instance.paths[hop.path];
    return hop.isTalker() ? path.txWin : path.bridges[size_t(hop.bridge)].win;
}

const SlotWindow &hopWindow(const TTStreamInstance &instance, HopRef hop)
{
    const DataPath &path = instance.paths[hop.path];
    return hop.isTalker() ? path.txWin : path.bridges[size_t(hop.bridge)].win;
}

namespace {

// Ports grouped by node, in order of first appearance.
struct NodePorts
{
    std::vector<PlanPort> ports;
};

} // namespace

std::vector<PlanPort> buildPorts(const std::vector<TTStreamInstance> &instances)
{
    std::vector<NodePorts> nodes;
    // Positions are stored rather than pointers, because both vector levels keep growing and may
    // reallocate.
    std::unordered_map<uint32_t, std::pair<size_t, size_t>> where; // (node << 16 | port) -> slot
    std::unordered_map<uint16_t, size_t> nodeIndex;

    const auto visit = [&](uint32_t instance, uint16_t node, uint16_t outport, HopRef hop) {
        // Both parts are 16 bits wide, so distinct ports cannot share a key: node 2 port 3 gives
        // 131075.
        const uint32_t key = uint32_t(node) << 16 | outport;
        auto found = where.find(key);
        if (found == where.end()) {
            auto n = nodeIndex.find(node);
            if (n == nodeIndex.end()) {
                n = nodeIndex.emplace(node, nodes.size()).first;
                nodes.push_back({});
            }
            // Taken only after the push_back above, which could invalidate an earlier reference.
            std::vector<PlanPort> &ports = nodes[n->second].ports;
            found = where.emplace(key, std::make_pair(n->second, ports.size())).first;
            ports.push_back({node, outport, {}});
        }
        PlanPort &port = nodes[found->second.first].ports[found->second.second];
        // An instance's hops are visited together, so a repeat is always the last member.
        if (port.members.empty() || port.members.back().instance != instance)
            port.members.push_back({instance, hop});
    };

    for (uint32_t i = 0; i < instances.size(); ++i) {
        const TTStreamInstance &instance = instances[i];
        for (uint32_t p = 0; p < instance.paths.size(); ++p) {
            const DataPath &path = instance.paths[p];
            // If two paths of an instance leave through the same talker port, the port gets one
            // member, pointing at the earlier path.
            visit(i, path.talkerID, path.outport, HopRef{p, -1});
            for (size_t b = 0; b < path.bridges.size(); ++b)
                visit(i, path.bridges[b].nodeID, path.bridges[b].outport, HopRef{p, int32_t(b)});
        }
    }

    std::vector<PlanPort> ports;
    // Brings together ports of a node that were found apart: first uses (1,1), (2,1), (1,2) come
    // out as (1,1), (1,2), (2,1).
    for (NodePorts &node : nodes) {
        for (PlanPort &port : node.ports)
            ports.push_back(std::move(port));
    }
    return ports;
}

std::vector<DadaNode> convertInstanceToNode(const std::vector<TTStreamInstance> &instances)
{
    trace("converting Instance to Node----------");
    std::vector<DadaNode> nodes;
    for (const PlanPort &port : buildPorts(instances)) {
        // Comparing with the last node is enough, because buildPorts returns the ports of a node
        // next to each other.
        if (nodes.empty() || nodes.back().nodeID != port.nodeID)
            nodes.push_back({port.nodeID, {}});
        DadaPort copy;
        copy.outport = port.outport;
        for (const PortMember &member : port.members)
            copy.instances.push_back(instances[member.instance]);
        nodes.back().ports.push_back(std::move(copy));
    }
    trace("converting Instance to Node End----------");
    return nodes;
}

} // namespace vivivu
