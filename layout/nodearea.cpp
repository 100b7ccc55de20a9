#include "nodearea.h"

namespace vivivu {

namespace {
// The name's strip under the icon: 15 px at the default font, kept free up to
// a font of twice that.
constexpr double labelAllowance = 30;
constexpr double hostMargin = 24;
constexpr double switchMargin = 56;
} // namespace

NodeExtent nodeArea(bool isSwitch)
{
    // The icon's pixels with the half pixel of its outline on either side,
    // and the name's strip below it mirrored above.
    if (isSwitch)
        return {116, 88 + 2 * labelAllowance};
    return {92, 80 + 2 * labelAllowance};
}

NodeExtent nodeBox(bool isSwitch)
{
    const NodeExtent area = nodeArea(isSwitch);
    const double margin = isSwitch ? switchMargin : hostMargin;
    return {area.width + margin, area.height + margin};
}

} // namespace vivivu
