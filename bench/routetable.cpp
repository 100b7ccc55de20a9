/*
 * Finds shortest host-to-host paths by breadth-first search over the switches. Hosts come first in
 * the node indices, so a switch's number is its index minus hostCount. The public queries all go
 * through tree(), which builds the tree of a starting switch once and keeps it.
 */
#include "routetable.h"

#include <algorithm>

namespace vivivu::netgen {

RouteTable::RouteTable(const Network &net, int maxBridges)
    : net(net)
    , maxBridges(maxBridges)
    , hostsPerSwitch(net.hostCount / int(net.nodes.size() - size_t(net.hostCount)))
    , trees(net.nodes.size() - size_t(net.hostCount))
{}

const RouteTable::Tree &RouteTable::tree(int fromSwitch) const
{
    const int first = net.hostCount;
    Tree &t = trees[size_t(fromSwitch - first)];
    // A built tree has at least the root's distance, so empty means not built. This const method
    // writes to the cache, so threads sharing a table need a lock.
    if (!t.distance.empty())
        return t;

    t.parent.assign(trees.size(), -1);
    t.distance.assign(trees.size(), -1);
    std::vector<int> queue{fromSwitch};
    t.distance[size_t(fromSwitch - first)] = 0;
    for (size_t next = 0; next < queue.size(); ++next) {
        const int s = queue[next];
        for (const int n : net.nodes[size_t(s)].neighbours) {
            if (t.distance[size_t(n - first)] >= 0)
                continue;
            t.distance[size_t(n - first)] = t.distance[size_t(s - first)] + 1;
            t.parent[size_t(n - first)] = s;
            queue.push_back(n);
        }
    }
    for (size_t s = 0; s < trees.size(); ++s) {
        // A route of d links passes d + 1 switches: a maxBridges of 3 admits distances 0 to 2.
        if (t.distance[s] >= 0 && t.distance[s] + 1 <= maxBridges)
            t.reachable.push_back(first + int(s));
    }
    return t;
}

std::vector<int> RouteTable::path(int talker, int listener) const
{
    const int from = net.nodes[size_t(talker)].homeSwitch;
    const Tree &t = tree(from);
    std::vector<int> reversed{listener};
    // Climbs from the listener's switch to the root, whose parent is -1. An unreached switch also
    // has parent -1, so the listener must be reachable.
    for (int s = net.nodes[size_t(listener)].homeSwitch; s != -1;
         s = t.parent[size_t(s - net.hostCount)])
        reversed.push_back(s);
    reversed.push_back(talker);
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

int RouteTable::reachableHostCount(int fromSwitch) const
{
    return int(tree(fromSwitch).reachable.size()) * hostsPerSwitch;
}

// Every switch has the same number of hosts, numbered switch by switch.
int RouteTable::reachableHost(int fromSwitch, int index) const
{
    const int s = tree(fromSwitch).reachable[size_t(index / hostsPerSwitch)];
    // With 4 hosts per switch, index 6 is host 2, counted from 0, of the second reachable switch.
    return (s - net.hostCount) * hostsPerSwitch + index % hostsPerSwitch;
}

} // namespace vivivu::netgen
