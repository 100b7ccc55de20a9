/*
 * Splits the graph into connected components, lays each one out in coordinates of its own, has
 * them packed side by side, and then copies the centres back to the caller's node order. Within a
 * component everything goes by position: the k-th member, box and centre all belong to the k-th
 * entry of its node list, so no step may reorder one of them alone.
 */
#include "networklayout.h"

#include "componentpacking.h"
#include "graphcomponents.h"
#include "graphvizlayout.h"
#include "overlapremoval.h"

#include <algorithm>
#include <cmath>

namespace vivivu {

namespace {
// Rows of equal cells as large as the largest box: where a component stands
// when Graphviz cannot lay it out (its plugins missing, say).
std::vector<LayoutPosition> gridOf(const std::vector<NodeExtent> &boxes)
{
    double cell = 0;
    for (const NodeExtent &box : boxes)
        cell = std::max({cell, box.width, box.height});
    // Five boxes give ceil(2.24) = 3 columns, so index 4 lands in column 1 of row 1. With no boxes
    // this is 0, but the loop that divides by it does not run.
    const int columns = int(std::ceil(std::sqrt(double(boxes.size()))));
    std::vector<LayoutPosition> centres;
    for (std::size_t index = 0; index < boxes.size(); ++index)
        centres.push_back(
            {double(int(index) % columns) * cell, double(int(index) / columns) * cell});
    return centres;
}

ComponentLayout layOutComponent(const GraphComponent &component,
                                const std::vector<LayoutNode> &nodes)
{
    ComponentLayout layout;
    std::vector<LayoutNode> members;
    std::vector<bool> switches;
    for (int node : component.nodes) {
        members.push_back(nodes[node]);
        switches.push_back(nodes[node].isSwitch);
        layout.boxes.push_back(nodeBox(nodes[node].isSwitch));
    }
    if (component.nodes.size() == 1) {
        // A lone node needs no engine: it stays at the origin until the packing moves its
        // component.
        layout.centres = {LayoutPosition()};
        return layout;
    }
    const bool tree = isTree(component);
    const TreeLayers layers = tree ? treeLayers(component, switches) : TreeLayers();
    const auto centres
        = tree ? graphvizLayout(members, layers.edges, LayoutStyle::Layered, layers.topRow)
               : graphvizLayout(members, component.edges, LayoutStyle::Spring);
    layout.centres = centres ? *centres : gridOf(layout.boxes);
    // Pushing moves nodes one by one, which would bend a tree's rows, so only spring layouts get
    // it. It gives up after a fixed number of rounds, so the spreading, which scales all centres
    // alike, has to come after it.
    if (!tree)
        pushApart(layout.centres, layout.boxes);
    spreadApart(layout.centres, layout.boxes);
    return layout;
}
} // namespace

std::vector<LayoutPosition> layOutNetwork(const std::vector<LayoutNode> &nodes,
                                          const std::vector<std::pair<int, int>> &edges)
{
    const std::vector<GraphComponent> components = connectedComponents(int(nodes.size()), edges);
    std::vector<ComponentLayout> layouts;
    layouts.reserve(components.size());
    for (const GraphComponent &component : components)
        layouts.push_back(layOutComponent(component, nodes));
    packSideBySide(layouts);

    std::vector<LayoutPosition> positions(nodes.size());
    for (std::size_t index = 0; index < components.size(); ++index) {
        const std::vector<int> &members = components[index].nodes;
        for (std::size_t member = 0; member < members.size(); ++member) {
            const LayoutPosition &centre = layouts[index].centres[member];
            // The index within the component becomes the caller's index here.
            positions[members[member]] = {std::round(centre.x), std::round(centre.y)};
        }
    }
    return positions;
}

} // namespace vivivu
