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

    // The hosts whose path from a host of this switch passes at most
    // maxBridges switches, in node order: their number, and the one at an index.
    int reachableHostCount(int fromSwitch) const;
    int reachableHost(int fromSwitch, int index) const;

private:
    struct Tree
    {
        std::vector<int> parent;    // by switch number; -1 at the root and where unreached
        std::vector<int> distance;  // links from the root; -1 where unreached
        std::vector<int> reachable; // switches within reach, in node order
    };
    const Tree &tree(int fromSwitch) const;

    const Network &net;
    int maxBridges;
    int hostsPerSwitch;
    mutable std::vector<Tree> trees; // by switch number, built on first use
};

} // namespace vivivu::netgen
