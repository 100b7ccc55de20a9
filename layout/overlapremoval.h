#pragma once

// The last word on overlaps: whatever an engine left, the positions are
// spread about their centre, all by one factor, just far enough that no two
// boxes overlap. Spreading keeps the shape, and boxes apart before stay apart.

#include "networklayout.h"
#include "nodearea.h"

#include <vector>

namespace vivivu {

// Boxes centred on `centres`, in the same order. Nodes on the same spot are
// first moved apart along x, each later one by a pixel more.
void spreadApart(std::vector<LayoutPosition> &centres, const std::vector<NodeExtent> &boxes);

} // namespace vivivu
