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

// The centres of the nodes' boxes in pixels, y downwards, in the order of
// `boxes`; none when Graphviz fails.
std::optional<std::vector<LayoutPosition>> graphvizLayout(const std::vector<NodeExtent> &boxes,
                                                          const std::vector<Edge> &edges,
                                                          LayoutStyle style);

} // namespace vivivu
