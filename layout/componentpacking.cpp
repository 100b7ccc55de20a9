/*
 * Shifts the finished layouts of separate components into rows. A first pass measures every
 * component and fixes a common row width from the totals, so no component moves before all are
 * measured; a second pass walks the same order and translates the centres in place.
 */
#include "componentpacking.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vivivu {

namespace {
struct Bounds
{
    // The inverted infinities let the first box set all four sides; a component without nodes
    // would keep them, so each needs at least one.
    double left = std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();

    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

Bounds boundsOf(const ComponentLayout &component)
{
    Bounds bounds;
    for (std::size_t index = 0; index < component.centres.size(); ++index) {
        const LayoutPosition &centre = component.centres[index];
        const NodeExtent &box = component.boxes[index];
        bounds.left = std::min(bounds.left, centre.x - box.width / 2);
        bounds.right = std::max(bounds.right, centre.x + box.width / 2);
        bounds.top = std::min(bounds.top, centre.y - box.height / 2);
        bounds.bottom = std::max(bounds.bottom, centre.y + box.height / 2);
    }
    return bounds;
}
} // namespace

void packSideBySide(std::vector<ComponentLayout> &components)
{
    std::vector<Bounds> bounds;
    double area = 0;
    double widest = 0;
    for (const ComponentLayout &component : components) {
        bounds.push_back(boundsOf(component));
        area += (bounds.back().width() + componentGap) * (bounds.back().height() + componentGap);
        widest = std::max(widest, bounds.back().width());
    }
    // Four components of 100 by 20 give an area of 4 * 180 * 100 = 72000 and a width of about 537:
    // three end at 460, the fourth would end at 640 and wraps.
    const double rowWidth = std::max(2 * std::sqrt(area), 2 * widest + componentGap);

    double x = 0;
    double y = 0;
    double rowHeight = 0;
    for (std::size_t index = 0; index < components.size(); ++index) {
        const Bounds &box = bounds[index];
        // A row's first component has x at 0 and so never wraps.
        if (x > 0 && x + box.width() > rowWidth) {
            x = 0;
            y += rowHeight + componentGap;
            rowHeight = 0;
        }
        for (LayoutPosition &centre : components[index].centres) {
            centre.x += x - box.left;
            centre.y += y - box.top;
        }
        x += box.width() + componentGap;
        rowHeight = std::max(rowHeight, box.height());
    }
}

} // namespace vivivu
