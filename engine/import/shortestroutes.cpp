/*
 * A breadth-first search from the source gives each node its hop count, and a second pass gives
 * each reached node one predecessor. to() then follows the predecessors back to the source and
 * reverses what it collected. Every node number must index both neighbours and rank.
 */
#include "import/shortestroutes.h"

#include <algorithm>
#include <deque>

namespace vivivu {

ShortestRoutes::ShortestRoutes(const std::vector<std::vector<int>> &neighbours,
                               const std::vector<int64_t> &rank,
                               int source)
    : source(source)
    , previous(neighbours.size(), -1)
{
    std::vector<int> distance(neighbours.size(), -1);
    distance[size_t(source)] = 0;
    std::deque<int> queue{source};
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop_front();
        for (const int next : neighbours[size_t(node)]) {
            if (distance[size_t(next)] < 0) {
                distance[size_t(next)] = distance[size_t(node)] + 1;
                queue.push_back(next);
            }
        }
    }
    // Among the neighbours one hop nearer the source, the one of the lowest rank.
    for (size_t node = 0; node < neighbours.size(); ++node) {
        // This waits until all hop counts are known and looks for the predecessor in the node's
        // own list, so a link has to be listed at both of its ends. With equal ranks the first
        // neighbour listed stays.
        for (const int next : neighbours[node]) {
            if (distance[node] > 0 && distance[size_t(next)] == distance[node] - 1
                && (previous[node] < 0 || rank[size_t(next)] < rank[size_t(previous[node])]))
                previous[node] = next;
        }
    }
}

std::vector<int> ShortestRoutes::to(int target) const
{
    if (target != source && previous[size_t(target)] < 0)
        return {};
    std::vector<int> route{target};
    while (route.back() != source)
        route.push_back(previous[size_t(route.back())]);
    std::reverse(route.begin(), route.end());
    return route;
}

} // namespace vivivu
