#pragma once

// Removing overlaps a spring layout leaves: first each overlapping pair is
// pushed apart along the axis where they overlap least, a few rounds, which
// keeps the drawing compact; then, as the last word, whatever still overlaps
// is parted by spreading all positions about their centre by one factor, just
// far enough. Spreading keeps the shape, and boxes apart before stay apart.
// Both go through the nodes in their order, so the same layout always gives
// the same result.

#include "networklayout.h"
#include "nodearea.h"

#include <vector>

namespace vivivu {

// Boxes centred on `centres`, in the same order. In spreadApart, nodes on the
// same spot are first moved apart along x, each later one by a pixel more.
void pushApart(std::vector<LayoutPosition> &centres, const std::vector<NodeExtent> &boxes);
void spreadApart(std::vector<LayoutPosition> &centres, const std::vector<NodeExtent> &boxes);

} // namespace vivivu
