#pragma once

// Shortest routes through the switch graph of a network. The routes from one
// switch form a breadth-first tree (neighbours in link order), so the paths of
// a multicast flow share their common prefix hop for hop.

#include "netmodel.h"

#include <vector>

namespace vivivu::netgen {

class RouteTable
{
public:
    // `maxBridges`: the most switches a path may pass.
    RouteTable(const Network &net, int maxBridges);

    // The data path from the talker host to the listener host: talker, the
    // switches of the route, listener (node indices).
    std::vector<int> path(int talker, int listener) const;

    // Hosts whose path from a host of this switch passes at most maxBridges
    // switches, in node order.
    const std::vector<int> &reachableHosts(int fromSwitch) const;

private:
    struct Tree
    {
        std::vector<int> parent;   // by switch number; -1 at the root and where unreached
        std::vector<int> distance; // links from the root; -1 where unreached
        std::vector<int> reachable;
    };
    const Tree &tree(int fromSwitch) const;

    const Network &net;
    int maxBridges;
    mutable std::vector<Tree> trees; // by switch number, built on first use
};

} // namespace vivivu::netgen
