#pragma once

// Where the nodes and links of the engine's records sit in the input file, as
// preprocessing resolved the names: a node identifier gives the host or switch
// it belongs to (preprocessing refuses two nodes with one identifier), and two
// consecutive nodes of a path give the link entry that decided their ports
// (the last one between them, so parallel links stay apart). Taken from a
// preprocessor that read its input; lives on after it, so that the planning
// run can resolve the failures of planning against the same input.

#include "core/failurerecord.h"
#include "preprocess/topologyindex.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vivivu {

class InputPositions
{
public:
    InputPositions(const std::vector<HostInfo> &hosts,
                   const std::vector<SwitchInfo> &switches,
                   TopologyIndex index);

    NodePosition node(uint16_t nodeID) const;
    // Index in the input's links of the link that carries from `from` to `to`;
    // -1 when they are not linked.
    int32_t link(uint16_t from, uint16_t to) const;

    // Fills the record's positions: its node, its port's link and every hop
    // of its paths.
    void resolve(FailureRecord &record) const;

private:
    std::unordered_map<uint16_t, NodePosition> nodes;
    TopologyIndex index;
};

} // namespace vivivu
