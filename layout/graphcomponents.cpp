/*
 * Splits a graph into connected parts and turns tree-shaped parts into parent-to-child edges.
 * Union-find groups the nodes, after which each part is renumbered from 0, and the tree functions
 * work on those local positions only. A tree is first tried as a line; when that yields no path,
 * breadth-first sweeps find its centre and direct the edges away from it. The tree functions rely
 * on connected input without cycles or repeated edges.
 */
#include "graphcomponents.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace vivivu {

namespace {
using Adjacency = std::vector<std::vector<int>>;

// A root is its own parent. Each step also points the node at its grandparent, which shortens the
// chain for later lookups.
int findRoot(std::vector<int> &parent, int node)
{
    while (parent[node] != node) {
        parent[node] = parent[parent[node]];
        node = parent[node];
    }
    return node;
}

Adjacency adjacencyOf(const GraphComponent &component)
{
    Adjacency adjacency(component.nodes.size());
    for (const Edge &edge : component.edges) {
        adjacency[edge.first].push_back(edge.second);
        adjacency[edge.second].push_back(edge.first);
    }
    return adjacency;
}

// Breadth first from `start`: each node's predecessor (-1 for the start) and
// the order nodes were reached in.
struct Sweep
{
    std::vector<int> predecessor;
    std::vector<int> order;
};

// The order list doubles as the queue, so nodes appear by rising distance and the last entry is
// one of the farthest.
Sweep sweepFrom(const Adjacency &adjacency, int start)
{
    Sweep sweep;
    sweep.predecessor.assign(adjacency.size(), -1);
    std::vector<bool> reached(adjacency.size(), false);
    reached[start] = true;
    sweep.order.push_back(start);
    for (std::size_t next = 0; next < sweep.order.size(); ++next) {
        const int node = sweep.order[next];
        for (int neighbour : adjacency[node]) {
            if (!reached[neighbour]) {
                reached[neighbour] = true;
                sweep.predecessor[neighbour] = node;
                sweep.order.push_back(neighbour);
            }
        }
    }
    return sweep;
}

// The tree's edges as (parent, child) from the middle of its longest path.
std::vector<Edge> edgesFromCentre(const Adjacency &adjacency, const std::vector<bool> &switches)
{
    // The far end of a longest path is the last node a sweep from any node
    // reaches; a sweep from there reaches the other end last.
    const int end = sweepFrom(adjacency, 0).order.back();
    const Sweep fromEnd = sweepFrom(adjacency, end);
    std::vector<int> longestPath;
    // The start of the sweep has predecessor -1, which ends the walk back after `end` itself has
    // been added.
    for (int node = fromEnd.order.back(); node >= 0; node = fromEnd.predecessor[node])
        longestPath.push_back(node);

    int root = longestPath[longestPath.size() / 2];
    // An even count has two middles: with 4 nodes these are indices 2 and 1. If just one is a
    // switch it wins, otherwise the lower position does.
    if (longestPath.size() % 2 == 0) {
        const int other = longestPath[longestPath.size() / 2 - 1];
        if (switches[other] != switches[root] ? switches[other] : other < root)
            root = other;
    }

    const Sweep fromRoot = sweepFrom(adjacency, root);
    std::vector<Edge> oriented;
    oriented.reserve(adjacency.size());
    // Sweep order puts the edge to a parent ahead of the edges to its children.
    for (int node : fromRoot.order) {
        if (fromRoot.predecessor[node] >= 0)
            oriented.emplace_back(fromRoot.predecessor[node], node);
    }
    return oriented;
}

// The nodes of a line's path in order from its end at the lower position;
// empty when the tree is no line.
std::vector<int> linePath(const Adjacency &adjacency)
{
    const int count = int(adjacency.size());
    auto inner = [&adjacency](int node) {
        return adjacency[node].size() >= 2;
    };
    // In a bare path the two ends belong to the row as well. Otherwise only nodes with two or more
    // links count: for edges 0-2, 1-2, 2-3 and 3-4, node 2 has three links, so the path is 2, 3
    // and the rest are leaves.
    const bool wholePath
        = std::all_of(adjacency.begin(), adjacency.end(), [](const std::vector<int> &links) {
              return links.size() <= 2;
          });
    // The path's nodes, and each one's neighbours on it.
    std::vector<bool> onPath(count);
    std::vector<int> pathLinks(count, 0);
    int pathNodes = 0;
    for (int node = 0; node < count; ++node) {
        onPath[node] = wholePath || inner(node);
        pathNodes += onPath[node] ? 1 : 0;
    }
    // A lone node or a star stops here, having fewer than two path nodes, and is laid out from its
    // centre instead.
    if (pathNodes < 2)
        return {};
    for (int node = 0; node < count; ++node) {
        for (int neighbour : adjacency[node])
            pathLinks[node] += onPath[node] && onPath[neighbour] ? 1 : 0;
        // A third neighbour on the path means a branch, so the tree is no line.
        if (pathLinks[node] > 2)
            return {};
    }
    int start = 0;
    // In a tree the path nodes are connected, and with at most two links each they must have an
    // end, so this search stops. A cycle would have none.
    while (!onPath[start] || pathLinks[start] > 1)
        ++start;
    std::vector<int> path{start};
    for (int previous = -1, node = start;;) {
        int next = -1;
        for (int neighbour : adjacency[node]) {
            // Skipping the previous node keeps the walk from turning back; at the far end nothing
            // is left and the path is complete.
            if (onPath[neighbour] && neighbour != previous)
                next = neighbour;
        }
        if (next < 0)
            return path;
        path.push_back(next);
        previous = node;
        node = next;
    }
}
} // namespace

std::vector<GraphComponent> connectedComponents(int nodeCount, const std::vector<Edge> &edges)
{
    std::vector<int> parent(std::max(nodeCount, 0));
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<Edge> kept;
    std::set<Edge> seen;
    for (const Edge &edge : edges) {
        if (edge.first < 0 || edge.second < 0 || edge.first >= nodeCount || edge.second >= nodeCount
            || edge.first == edge.second)
            continue;
        // Ordering the ends makes 2-5 and 5-2 the same key, while the kept edge retains the
        // direction it was first given in.
        const Edge pair = std::minmax(edge.first, edge.second);
        if (!seen.insert(pair).second)
            continue;
        kept.push_back(edge);
        parent[findRoot(parent, edge.first)] = findRoot(parent, edge.second);
    }

    std::vector<GraphComponent> components;
    std::vector<int> componentOfRoot(parent.size(), -1);
    std::vector<int> position(parent.size(), -1);
    // Visiting nodes in ascending order numbers the components by their lowest node and keeps each
    // node list ascending.
    for (int node = 0; node < nodeCount; ++node) {
        int &component = componentOfRoot[findRoot(parent, node)];
        if (component < 0) {
            component = int(components.size());
            components.emplace_back();
        }
        position[node] = int(components[component].nodes.size());
        components[component].nodes.push_back(node);
    }
    for (const Edge &edge : kept) {
        // Both ends share a root, so looking up one is enough. In a component with nodes 1, 4, 7,
        // the edge 4-7 becomes (1, 2).
        GraphComponent &component = components[componentOfRoot[findRoot(parent, edge.first)]];
        component.edges.emplace_back(position[edge.first], position[edge.second]);
    }
    return components;
}

bool isTree(const GraphComponent &component)
{
    // Connecting n nodes takes at least n - 1 edges, and any further one closes a cycle. The count
    // proves a tree only because the component is connected and repeated pairs were dropped.
    return component.edges.size() + 1 == component.nodes.size();
}

TreeLayers treeLayers(const GraphComponent &tree, const std::vector<bool> &switches)
{
    const Adjacency adjacency = adjacencyOf(tree);
    TreeLayers layers;
    if (adjacency.empty())
        return layers;
    layers.topRow = linePath(adjacency);
    if (layers.topRow.empty()) {
        layers.edges = edgesFromCentre(adjacency, switches);
        return layers;
    }
    std::vector<bool> onTop(adjacency.size(), false);
    for (std::size_t index = 0; index < layers.topRow.size(); ++index) {
        onTop[layers.topRow[index]] = true;
        if (index > 0)
            layers.edges.emplace_back(layers.topRow[index - 1], layers.topRow[index]);
    }
    // Whatever hangs off the path has a single link, so one level of edges reaches every remaining
    // node.
    for (int node : layers.topRow) {
        for (int neighbour : adjacency[node]) {
            if (!onTop[neighbour])
                layers.edges.emplace_back(node, neighbour);
        }
    }
    return layers;
}

} // namespace vivivu
