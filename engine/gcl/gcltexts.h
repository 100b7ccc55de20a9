#pragma once

// The four file forms of the gate control lists, each of the ports given
// (all of a network, or those of one node):
// - YANG JSON: one RFC 7951 instance of ietf-interfaces, an interface per
//   port with its bridge port's traffic-class table and gate parameter table;
// - YANG XML: the same as a NETCONF <config> document;
// - taprio: a tc -batch file, one qdisc line per port;
// - CSV: a row per entry under node,port,interface,index,gate_states,
//   interval_ns,start_ns, rows ended by CRLF.

#include "gcl/gatecontrollist.h"

#include <string>
#include <vector>

namespace vivivu {

using GatePorts = std::vector<const PortGateList *>;

std::string gclYangJson(const GateControlLists &lists, const GatePorts &ports);
std::string gclYangXml(const GateControlLists &lists, const GatePorts &ports);
std::string gclTaprio(const GateControlLists &lists, const GatePorts &ports);
std::string gclCsv(const GateControlLists &lists, const GatePorts &ports);

// What the YANG forms say of a port beyond its list: the cycle as a fraction
// of a second whose numerator and denominator fit 32 bits.
struct CycleFraction
{
    int64_t numerator = 0;
    int64_t denominator = 1;
};
CycleFraction cycleFraction(int64_t cycleNs);

} // namespace vivivu
