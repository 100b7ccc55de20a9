// Times the automatic layout on networks of 1,000 switches with three hosts
// each: a tree of switches (layered), a line (layered), a ring and a mesh
// (spring). Prints a Markdown table; each network is laid out --repeat times
// (default 3) and the fastest run is kept.

#include "netmodel.h"
#include "networkgenerator.h"
#include "networklayout.h"
#include "nodearea.h"
#include "seededrandom.h"
#include "topologybuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
using vivivu::LayoutNode;
using vivivu::LayoutPosition;

// With three hosts to a switch, each case comes to 4,000 nodes.
constexpr int benchSwitches = 1000;
constexpr int hostsPerSwitch = 3;

// Edges hold indices into nodes, so the order in which nodes are appended must match the numbering
// the edges use.
struct LayoutCase
{
    std::string name;
    std::vector<LayoutNode> nodes;
    std::vector<std::pair<int, int>> edges;
};

// Builds the topology alone, without flows, since the layout needs just nodes and links. The
// random source starts from the default seed of the spec, so repeated runs of the program lay out
// the same network. Nodes are copied in their order, which keeps the link ends valid as indices.
LayoutCase fromGenerator(const std::string &name, vivivu::netgen::Topology topology)
{
    vivivu::netgen::NetworkSpec spec;
    spec.topology = topology;
    spec.switches = benchSwitches;
    spec.hostsPerSwitch = hostsPerSwitch;
    vivivu::netgen::SeededRandom random(spec.seed);
    vivivu::netgen::Network net;
    vivivu::netgen::buildTopology(spec, random, net);
    LayoutCase network{name, {}, {}};
    for (const vivivu::netgen::NetNode &node : net.nodes)
        network.nodes.push_back({node.isSwitch});
    for (const vivivu::netgen::NetLink &link : net.links)
        network.edges.emplace_back(link.src, link.dst);
    return network;
}

// Switch k hangs under switch (k - 1) / 4, with the hosts after the switches.
LayoutCase switchTree()
{
    LayoutCase network{"tree", {}, {}};
    for (int s = 0; s < benchSwitches; ++s) {
        network.nodes.push_back({true});
        // Switch 0 is the root and gets no edge upwards; switches 1 to 4 hang under it, 5 to 8
        // under switch 1.
        if (s > 0)
            network.edges.emplace_back((s - 1) / 4, s);
    }
    for (int h = 0; h < benchSwitches * hostsPerSwitch; ++h) {
        network.nodes.push_back({false});
        // Hosts are numbered from 1000 on: h = 0, 1 and 2 are nodes 1000 to 1002 at switch 0, and
        // h = 2999 is node 3999 at switch 999.
        network.edges.emplace_back(h / hostsPerSwitch, benchSwitches + h);
    }
    return network;
}

// Counts pairs of nodes whose areas intersect, taking each position as the centre of its area.
int overlapCount(const LayoutCase &network, const std::vector<LayoutPosition> &positions)
{
    // Sorted by x, each node only against those whose areas can still reach it.
    std::vector<int> order(positions.size());
    for (std::size_t index = 0; index < order.size(); ++index)
        order[index] = int(index);
    std::sort(order.begin(), order.end(), [&positions](int a, int b) {
        return positions[a].x < positions[b].x;
    });
    int overlaps = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const vivivu::NodeExtent a = vivivu::nodeArea(network.nodes[order[i]].isSwitch);
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            const LayoutPosition &p = positions[order[i]];
            const LayoutPosition &q = positions[order[j]];
            // The order by x means every later node is at least as far away, so the scan can stop
            // here. This relies on half the summed widths of two areas never exceeding 200.
            if (q.x - p.x >= 200)
                break;
            const vivivu::NodeExtent b = vivivu::nodeArea(network.nodes[order[j]].isSwitch);
            // Strict comparisons let areas touch: two areas 100 wide overlap in x at a distance of
            // 99, but not at 100.
            if (std::abs(p.x - q.x) < (a.width + b.width) / 2
                && std::abs(p.y - q.y) < (a.height + b.height) / 2)
                ++overlaps;
        }
    }
    return overlaps;
}
} // namespace

int main(int argc, char **argv)
{
    int repeat = 3;
    for (int arg = 1; arg < argc; ++arg) {
        if (std::strcmp(argv[arg], "--repeat") == 0 && arg + 1 < argc) {
            // Text that is not a number reads as 0 and is raised to 1, so at least one run fills
            // the positions used below.
            repeat = std::max(1, std::atoi(argv[++arg]));
        } else {
            std::fprintf(stderr, "usage: vivivu-layout-bench [--repeat N]\n");
            return 64;
        }
    }

    const std::vector<LayoutCase> cases{switchTree(),
                                        fromGenerator("line", vivivu::netgen::Topology::Line),
                                        fromGenerator("ring", vivivu::netgen::Topology::Ring),
                                        fromGenerator("mesh", vivivu::netgen::Topology::Mesh)};
    std::printf("| network | nodes | links | layout ms | width × height px | overlaps |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const LayoutCase &network : cases) {
        double fastest = 0;
        std::vector<LayoutPosition> positions;
        for (int run = 0; run < repeat; ++run) {
            const auto start = std::chrono::steady_clock::now();
            positions = vivivu::layOutNetwork(network.nodes, network.edges);
            const std::chrono::duration<double, std::milli> took
                = std::chrono::steady_clock::now() - start;
            // The first run sets the value, because the initial 0 would otherwise win every
            // comparison.
            fastest = run == 0 ? took.count() : std::min(fastest, took.count());
        }
        // Measured from 0 to the farthest node position, without the half area that extends beyond
        // it.
        double width = 0;
        double height = 0;
        for (const LayoutPosition &position : positions) {
            width = std::max(width, position.x);
            height = std::max(height, position.y);
        }
        std::printf("| %s | %zu | %zu | %.0f | %.0f × %.0f | %d |\n",
                    network.name.c_str(),
                    network.nodes.size(),
                    network.edges.size(),
                    fastest,
                    width,
                    height,
                    overlapCount(network, positions));
        std::fflush(stdout);
    }
    return 0;
}
