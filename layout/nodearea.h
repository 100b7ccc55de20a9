#pragma once

// How much of the drawing a node takes. A node is drawn as its icon (hosts
// 88 x 77 px, switches 112 x 84 px) with its name in a strip underneath; the
// area here is centred on the icon's centre, so it reaches as far above the
// icon as the name does below it, with room for a larger font. Switches carry
// the links between the parts of the network, so they also keep a wider
// margin free around them than hosts do.

namespace vivivu {

struct NodeExtent
{
    double width = 0;
    double height = 0;
};

// The icon with its name, centred on the icon's centre.
NodeExtent nodeArea(bool isSwitch);

// The area with its margin: what no other node's box may overlap.
NodeExtent nodeBox(bool isSwitch);

} // namespace vivivu
