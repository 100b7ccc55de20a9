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
// Calls `overlapping(a, b)` for each pair of overlapping boxes, a < b, in
// the order of a. Only boxes in neighbouring cells of a grid as coarse as the
// largest box can overlap.
template<typename Visit>
void forEachOverlap(const std::vector<LayoutPosition> &centres,
                    const std::vector<NodeExtent> &boxes,
                    Visit overlapping)
{
    double cell = 1;
    for (const NodeExtent &box : boxes)
        cell = std::max({cell, box.width, box.height});
    using Cell = std::pair<long long, long long>;
    std::map<Cell, std::vector<int>> grid;
    auto cellOf = [cell](const LayoutPosition &centre) {
        return Cell(std::llround(std::floor(centre.x / cell)),
                    std::llround(std::floor(centre.y / cell)));
    };
    for (std::size_t index = 0; index < centres.size(); ++index)
        grid[cellOf(centres[index])].push_back(int(index));

    for (int index = 0; index < int(centres.size()); ++index) {
        const Cell home = cellOf(centres[index]);
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto found = grid.find({home.first + dx, home.second + dy});
                if (found == grid.end())
                    continue;
                for (int other : found->second) {
                    if (other > index
                        && partingFactor(centres[index], boxes[index], centres[other], boxes[other])
                               > 1)
                        overlapping(index, other);
                }
            }
        }
    }
}

// Spreads the positions about the origin so that the boxes cover no more
// than a quarter of the rectangle around their centres: room for the pushes
// to part neighbours without crowding the next ones.
void giveRoom(std::vector<LayoutPosition> &centres, const std::vector<NodeExtent> &boxes)
{
    if (centres.size() < 2)
        return;
    double left = centres[0].x, right = left, top = centres[0].y, bottom = top;
    double covered = 0;
    for (std::size_t index = 0; index < centres.size(); ++index) {
        left = std::min(left, centres[index].x);
        right = std::max(right, centres[index].x);
        top = std::min(top, centres[index].y);
        bottom = std::max(bottom, centres[index].y);
        covered += boxes[index].width * boxes[index].height;
    }
    const double area = std::max(right - left, 1.0) * std::max(bottom - top, 1.0);
    const double factor = std::sqrt(covered / (0.25 * area));
    if (factor <= 1)
        return;
    for (LayoutPosition &centre : centres) {
        centre.x *= factor;
        centre.y *= factor;
    }
}

// Rounds of pushing before the spreading takes over.
constexpr int pushRounds = 50;
} // namespace

void pushApart(std::vector<LayoutPosition> &centres, const std::vector<NodeExtent> &boxes)
{
    giveRoom(centres, boxes);
    for (int round = 0; round < pushRounds; ++round) {
        bool moved = false;
        forEachOverlap(centres, boxes, [&centres, &boxes, &moved](int a, int b) {
            LayoutPosition &first = centres[a];
            LayoutPosition &second = centres[b];
            const double overlapX
                = (boxes[a].width + boxes[b].width) / 2 - std::abs(first.x - second.x);
            const double overlapY
                = (boxes[a].height + boxes[b].height) / 2 - std::abs(first.y - second.y);
            if (overlapX <= 0 || overlapY <= 0)
                return; // parted by an earlier push of this round
            // Half each way, and a pixel more, along the axis of less overlap;
            // a pair on one spot parts along x, the later node to the right.
            const bool alongX = overlapX <= overlapY;
            double &p = alongX ? first.x : first.y;
            double &q = alongX ? second.x : second.y;
            const double push = (alongX ? overlapX : overlapY) / 2 + 1;
            if (p <= q) {
                p -= push;
                q += push;
            } else {
                p += push;
                q -= push;
            }
            moved = true;
        });
        if (!moved)
            return;
    }
}

void spreadApart(std::vector<LayoutPosition> &centres, const std::vector<NodeExtent> &boxes)
{
    separateCoincident(centres);
    double factor = 1;
    forEachOverlap(centres, boxes, [&centres, &boxes, &factor](int a, int b) {
        factor = std::max(factor, partingFactor(centres[a], boxes[a], centres[b], boxes[b]));
    });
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
