#include "overlapremoval.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>

namespace vivivu {

namespace {
void separateCoincident(std::vector<LayoutPosition> &centres)
{
    std::set<std::pair<double, double>> taken;
    for (LayoutPosition &centre : centres) {
        while (!taken.insert({centre.x, centre.y}).second)
            centre.x += 1;
    }
}

// How far two boxes' centres must be spread so that they no longer overlap:
// 1 when they do not, else the smaller of the factors that part them along x
// or along y.
double partingFactor(const LayoutPosition &a,
                     const NodeExtent &boxA,
                     const LayoutPosition &b,
                     const NodeExtent &boxB)
{
    const double dx = std::abs(a.x - b.x);
    const double dy = std::abs(a.y - b.y);
    const double needX = (boxA.width + boxB.width) / 2;
    const double needY = (boxA.height + boxB.height) / 2;
    if (dx >= needX || dy >= needY)
        return 1;
    const double infinite = std::numeric_limits<double>::infinity();
    return std::min(dx > 0 ? needX / dx : infinite, dy > 0 ? needY / dy : infinite);
}
} // namespace

void spreadApart(std::vector<LayoutPosition> &centres, const std::vector<NodeExtent> &boxes)
{
    separateCoincident(centres);
    double cell = 1;
    for (const NodeExtent &box : boxes)
        cell = std::max({cell, box.width, box.height});

    // Only boxes in neighbouring cells of a grid as coarse as the largest box
    // can overlap.
    using Cell = std::pair<long long, long long>;
    std::map<Cell, std::vector<int>> grid;
    auto cellOf = [cell](const LayoutPosition &centre) {
        return Cell(std::llround(std::floor(centre.x / cell)),
                    std::llround(std::floor(centre.y / cell)));
    };
    for (std::size_t index = 0; index < centres.size(); ++index)
        grid[cellOf(centres[index])].push_back(int(index));

    double factor = 1;
    for (std::size_t index = 0; index < centres.size(); ++index) {
        const Cell home = cellOf(centres[index]);
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto found = grid.find({home.first + dx, home.second + dy});
                if (found == grid.end())
                    continue;
                for (int other : found->second) {
                    if (other <= int(index))
                        continue;
                    factor = std::max(
                        factor,
                        partingFactor(centres[index], boxes[index], centres[other], boxes[other]));
                }
            }
        }
    }
    if (factor > 1) {
        // A hair more, so that rounding never lets two boxes touch again.
        factor *= 1.001;
        for (LayoutPosition &centre : centres) {
            centre.x *= factor;
            centre.y *= factor;
        }
    }
}

} // namespace vivivu
