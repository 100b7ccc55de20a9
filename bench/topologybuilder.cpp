/*
 * Puts all hosts before all switches in one node array, joins the switches in a line, closes the
 * line into a ring unless the topology is Line, adds random chords for Mesh, and last ties each
 * host to its switch. Links go through one helper that numbers the ports at both ends, so the
 * order of these steps decides which port gets which number.
 */
#include "topologybuilder.h"

#include "networkgenerator.h"
#include "seededrandom.h"

#include <algorithm>

namespace vivivu::netgen {

namespace {

// Raises the port count of each end before using it, so a port number is not given twice on a
// node. Only links between two switches enter `neighbours`, the list that linked() searches.
void addLink(Network &net, int a, int b)
{
    NetNode &na = net.nodes[size_t(a)];
    NetNode &nb = net.nodes[size_t(b)];
    net.links.push_back({a, b, ++na.ports, ++nb.ports});
    if (na.isSwitch && nb.isSwitch) {
        na.neighbours.push_back(b);
        nb.neighbours.push_back(a);
    }
}

bool linked(const Network &net, int a, int b)
{
    const std::vector<int> &n = net.nodes[size_t(a)].neighbours;
    return std::find(n.begin(), n.end(), b) != n.end();
}

// Extra links between random switches that are not yet neighbours; a few tries
// per link, so a nearly complete graph simply gets fewer.
void addChords(Network &net, int firstSwitch, int switches, SeededRandom &random)
{
    for (int chord = 0; chord < switches / 2; ++chord) {
        for (int attempt = 0; attempt < 32; ++attempt) {
            const int a = firstSwitch + int(random.below(uint32_t(switches)));
            const int b = firstSwitch + int(random.below(uint32_t(switches)));
            if (a != b && !linked(net, a, b)) {
                addLink(net, a, b);
                break;
            }
        }
    }
}

} // namespace

int switchCount(const NetworkSpec &spec)
{
    return spec.topology == Topology::SingleSwitch ? 1 : spec.switches;
}

void buildTopology(const NetworkSpec &spec, SeededRandom &random, Network &net)
{
    const int switches = switchCount(spec);
    net.hostCount = switches * spec.hostsPerSwitch;
    net.nodes.resize(size_t(net.hostCount + switches));
    const int firstSwitch = net.hostCount;
    for (int s = 0; s < switches; ++s) {
        NetNode &node = net.nodes[size_t(firstSwitch + s)];
        node.name = "s" + std::to_string(s + 1);
        node.isSwitch = true;
    }

    for (int s = 0; s + 1 < switches; ++s)
        addLink(net, firstSwitch + s, firstSwitch + s + 1);
    // With two switches the closing link would only double the one they already have.
    if (spec.topology != Topology::Line && switches >= 3)
        addLink(net, firstSwitch + switches - 1, firstSwitch);
    if (spec.topology == Topology::Mesh)
        addChords(net, firstSwitch, switches, random);

    for (int h = 0; h < net.hostCount; ++h) {
        NetNode &host = net.nodes[size_t(h)];
        host.name = "h" + std::to_string(h + 1);
        // Hosts are dealt out in blocks: with 2 switches of 3 hosts, nodes 0 .. 2 go to switch
        // node 6 and nodes 3 .. 5 to node 7.
        host.homeSwitch = firstSwitch + h / spec.hostsPerSwitch;
        addLink(net, h, host.homeSwitch);
    }
}

} // namespace vivivu::netgen
