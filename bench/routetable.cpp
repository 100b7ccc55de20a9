#include "routetable.h"

#include <algorithm>

namespace vivivu::netgen {

RouteTable::RouteTable(const Network &net, int maxBridges)
    : net(net)
    , maxBridges(maxBridges)
    , trees(net.nodes.size() - size_t(net.hostCount))
{}

const RouteTable::Tree &RouteTable::tree(int fromSwitch) const
{
    const int first = net.hostCount;
    Tree &t = trees[size_t(fromSwitch - first)];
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
    for (int h = 0; h < net.hostCount; ++h) {
        const int d = t.distance[size_t(net.nodes[size_t(h)].homeSwitch - first)];
        if (d >= 0 && d + 1 <= maxBridges)
            t.reachable.push_back(h);
    }
    return t;
}

std::vector<int> RouteTable::path(int talker, int listener) const
{
    const int from = net.nodes[size_t(talker)].homeSwitch;
    const Tree &t = tree(from);
    std::vector<int> reversed{listener};
    for (int s = net.nodes[size_t(listener)].homeSwitch; s != -1;
         s = t.parent[size_t(s - net.hostCount)])
        reversed.push_back(s);
    reversed.push_back(talker);
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

const std::vector<int> &RouteTable::reachableHosts(int fromSwitch) const
{
    return tree(fromSwitch).reachable;
}

} // namespace vivivu::netgen
