#pragma once

// The plan model's map: node identifier → port → flow identifier → the slot
// numbers that flow uses there, every level in ascending order and every slot
// held once.

#include <QMap>

#include <set>

using SlotSet = std::set<int>;
using FlowSlots = QMap<int, SlotSet>;
using PortFlows = QMap<int, FlowSlots>;
using NodeInfo_Xml = QMap<int, PortFlows>;

// Adds one slot number, creating the node's, the port's and the flow's entries
// when they are missing; a slot already present changes nothing.
inline void
generateNodesInfo(NodeInfo_Xml &nodeInfo, int nodeid, int outport, int flowid, int txslotID)
{
    nodeInfo[nodeid][outport][flowid].insert(txslotID);
}

// The ports of a node, or an empty map when the plan has none for it; unlike
// the map's own operator[] this never adds an entry.
inline PortFlows portsOf(const NodeInfo_Xml &nodeInfo, int nodeid)
{
    return nodeInfo.value(nodeid);
}
