#pragma once

// Builds the nodes and links of a network: the switch graph of the topology,
// then the hosts of each switch, each on a link of its own.

#include "netmodel.h"

namespace vivivu::netgen {

class SeededRandom;
struct NetworkSpec;

// Fills nodes, hostCount and links; the NetworkSpec must be usable.
void buildTopology(const NetworkSpec &spec, SeededRandom &random, Network &net);

// The number of switches the topology of the NetworkSpec has.
int switchCount(const NetworkSpec &spec);

} // namespace vivivu::netgen
