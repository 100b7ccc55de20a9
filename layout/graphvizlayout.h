#pragma once

// One connected component laid out by Graphviz: the layered engine for a tree
// (its edges given from parent to child, parents ranked above children), the
// spring engines for a graph with cycles (neato for a small one, sfdp, which
// scales to thousands of nodes, for a large one). Graphviz keeps global state,
// so one call runs at a time; numbers pass in the C locale whatever the
// program's locale is.

#include "graphcomponents.h"
#include "nodearea.h"

#include <optional>
#include <vector>

namespace vivivu {

enum class LayoutStyle { Layered, Spring };

// The centres of the nodes' boxes (nodeBox) in pixels, y downwards, in the
// order of `nodes`; none when Graphviz fails. A layered layout puts the nodes
// of `topRow` side by side on its first row, the edges between them running
// from left to right.
std::optional<std::vector<LayoutPosition>> graphvizLayout(const std::vector<LayoutNode> &nodes,
                                                          const std::vector<Edge> &edges,
                                                          LayoutStyle style,
                                                          const std::vector<int> &topRow = {});

} // namespace vivivu
