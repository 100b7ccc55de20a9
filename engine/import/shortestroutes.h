#pragma once

// Routes for streams whose file gives none: shortest paths in hops from the
// talker, ties going to the neighbour of the lower rank (the node's number, or
// its place in the file), so the routes of one talker always form a tree.

#include <cstdint>
#include <vector>

namespace vivivu {

class ShortestRoutes
{
public:
    // `neighbours` of each node, `rank` of each node; routes from `source`.
    ShortestRoutes(const std::vector<std::vector<int>> &neighbours,
                   const std::vector<int64_t> &rank,
                   int source);

    // The nodes from the source to `target`, both included; empty when the
    // target cannot be reached.
    std::vector<int> to(int target) const;

private:
    int source;
    std::vector<int> previous; // -1: unreached (or the source)
};

} // namespace vivivu
