#pragma once

// The connected components of a network, each laid out on its own, put side
// by side: left to right in their order, tops aligned, a gap between them. So
// that many small parts do not make one endless line, a row ends once it is
// about twice as wide as the whole would be square (never before it holds two
// of the widest component).

#include "networklayout.h"
#include "nodearea.h"

#include <vector>

namespace vivivu {

struct ComponentLayout
{
    std::vector<LayoutPosition> centres;
    std::vector<NodeExtent> boxes;
};

// The space left free between two components' boxes.
constexpr double componentGap = 80;

// Moves every component's centres; the first's boxes start at the origin.
void packSideBySide(std::vector<ComponentLayout> &components);

} // namespace vivivu
