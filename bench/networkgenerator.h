#pragma once

// Seeded generator of realistic networks for benchmarks and engine tests. A
// NetworkSpec describes the shape (switch topology, hosts, flows, periods,
// windows); generateNetwork turns it into the texts of an input file, which the
// engine's input writer writes. The same NetworkSpec always gives a
// byte-identical file.
//
// The network: hosts (nodeID 1 ... ) each linked to one switch, switches
// (nodeIDs after the hosts) joined as the topology says, ports numbered per
// node from 1 in the order its links are made. Every flow is TT, has its own
// virtual link (unique vlid), one talker and one listener (or 2-4 for a
// multicast flow), and data paths along the shortest route through the switch
// graph. Every flow gets a period of at least two slots of 200 µs per switch
// on its paths plus two (listeners are drawn only from hosts for which the
// longest period is long enough), so preprocessing never finds a window empty,
// and the cluster cycle stays small (at most 8000 or 15000 µs).

#include "io/inputxml.h"

#include <cstdint>
#include <string>

namespace vivivu::netgen {

enum class Topology {
    SingleSwitch, // one switch; `switches` is ignored
    Line,         // s1 - s2 - ... - sk
    Ring,         // a line closed into a ring (from three switches on)
    Mesh,         // a ring with k/2 extra links between random switches
};

enum class PeriodSet {
    Harmonic,    // 1000, 2000, 4000, 8000 µs
    NonHarmonic, // 1000, 1500, 2500 µs
};

enum class WindowPolicy {
    Wide,  // talker [0, period/2], every listener [0, period]
    Tight, // talker one or two slots at a random offset, each listener a few
           // slots from its earliest possible arrival
};

struct NetworkSpec
{
    uint32_t seed = 1;
    Topology topology = Topology::Ring;
    int switches = 4;
    int hostsPerSwitch = 4;
    int flows = 16;
    double multicastFraction = 0.2; // share of flows with 2-4 listeners
    // Share of listeners drawn from the hosts of the talker's own switch; the
    // others come from every host whose path fits the longest period.
    double localFraction = 0.0;
    PeriodSet periods = PeriodSet::Harmonic;
    WindowPolicy windows = WindowPolicy::Wide;
    int buffernum = 4; // of every switch and host
};

struct NetworkSummary
{
    int hosts = 0;
    int switches = 0;
    int links = 0;
    int flows = 0;
    int multicastFlows = 0;
    uint64_t instances = 0;    // stream instances preprocessing will make
    uint32_t clusterCycle = 0; // µs
};

struct GeneratedNetwork
{
    InputFileTexts input; // of ResourceXML/vsk_input.xml
    NetworkSummary summary;
};

// Why the NetworkSpec cannot be generated (too few hosts, too many nodes or flows for
// 16-bit identifiers, ...); empty when it can.
std::string specProblem(const NetworkSpec &spec);

// The network of a NetworkSpec for which specProblem() is empty; an empty network
// otherwise.
GeneratedNetwork generateNetwork(const NetworkSpec &spec);

// Generates the network and writes it as folder/ResourceXML/vsk_input.xml,
// creating ResourceXML. False, with the reason in *error, when the NetworkSpec is
// unusable or the file cannot be written.
bool writeNetwork(const NetworkSpec &spec,
                  const std::string &folder,
                  NetworkSummary *summary = nullptr,
                  std::string *error = nullptr);

} // namespace vivivu::netgen
