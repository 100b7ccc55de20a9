#pragma once

// The plain graph algorithms behind the layout: the connected components of
// an undirected graph, whether one of them is a tree, and a tree's edges
// turned away from its centre, which the layered layout ranks from the top.

#include "networklayout.h"

#include <utility>
#include <vector>

namespace vivivu {

using Edge = std::pair<int, int>;

// One connected part of the network: its nodes as indices into the whole
// graph, ascending, and its edges between positions in `nodes`, each joined
// pair once (loops dropped), in the order the whole graph first gives them.
struct GraphComponent
{
    std::vector<int> nodes;
    std::vector<Edge> edges;
};

// The components in the order of their lowest node index. Edges with an end
// outside 0 .. nodeCount - 1 are left out.
std::vector<GraphComponent> connectedComponents(int nodeCount, const std::vector<Edge> &edges);

// A connected component without a cycle (a path included).
bool isTree(const GraphComponent &component);

// A tree as the layered layout ranks it: its edges as (parent, child), and
// the nodes that stand together on the top row, left to right.
struct TreeLayers
{
    std::vector<Edge> edges;
    std::vector<int> topRow;
};

// A line (a path, or a path whose nodes have leaves hanging off, such as
// switches in a line with their hosts) has the path on the top row, from its
// end at the lower position, and the leaves under it. Any other tree hangs
// from a root at the middle of its longest path, so that it is as shallow as
// it can be; of two middles the switch, then the lower position. `switches`
// tells, by position in the component, which nodes are switches.
TreeLayers treeLayers(const GraphComponent &tree, const std::vector<bool> &switches);

} // namespace vivivu
