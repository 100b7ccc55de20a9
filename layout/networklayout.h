#pragma once

// Places the nodes of a network for its drawing. A forest or a path is laid
// out in layers from a central node down, anything with a cycle with springs;
// several connected components stand side by side. Switches get more room
// than hosts, no two nodes' areas (the icon with its name underneath) overlap,
// and the same graph always gives the same positions. Graphviz does the work
// through its C library; one layout runs at a time, whichever thread asks.

#include <utility>
#include <vector>

namespace vivivu {

struct LayoutNode
{
    bool isSwitch = false;
};

// The centre of the node's icon, in scene pixels (whole numbers), y downwards.
struct LayoutPosition
{
    double x = 0;
    double y = 0;
};

// Positions for the nodes of an undirected graph; `edges` are pairs of indices
// into `nodes`, in either direction. Loops, repeated edges and indices outside
// `nodes` are ignored. One position per node, in the order of `nodes`.
std::vector<LayoutPosition> layOutNetwork(const std::vector<LayoutNode> &nodes,
                                          const std::vector<std::pair<int, int>> &edges);

} // namespace vivivu
