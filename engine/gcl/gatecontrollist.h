#pragma once

// The plan as gate control lists: for every port that transmits in it (a
// talker's outport or a bridge's), the cycle of gate states that opens the
// time-triggered classes exactly in the port's slots and the other classes
// the rest of the time, closing all gates for a guard band before each
// time-triggered window so that no other frame runs into it. Built from the
// plan file's records and the input's names and link rates; the writers of
// the four file forms and the tests read it.

#include "gcl/gclnetwork.h"
#include "gcl/gcloptions.h"
#include "gcl/interfacemap.h"
#include "gcl/queueorder.h"
#include "io/outputxml.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

struct GateEntry
{
    uint8_t gates = 0; // bit i opens traffic class i
    int64_t intervalNs = 0;
    int64_t startNs = 0; // within the cycle
};

struct PortGateList
{
    int32_t node = 0;
    std::string nodeName; // empty when the input does not name the node
    int32_t port = 0;
    std::string interfaceName;
    int64_t bandwidthMbps = 0; // 0 when the input gives no link rate
    int64_t guardBandNs = 0;
    std::vector<GateEntry> entries; // from the cycle's start, adding up to it
    // The frames the port sends and the class each of them waits in.
    std::vector<QueuedFrame> frames;
    std::vector<int> frameClass;
};

struct GateControlLists
{
    int64_t cycleNs = 0;
    int64_t slotNs = 0;
    GclOptions options;
    std::vector<PortGateList> ports; // by node, then port
    // What the user should know: shortened interface names, ports whose
    // frames wait in more than one class.
    std::vector<std::string> notes;
};

// Builds the lists. Returns 0, or -1 with `reason` set when the options do
// not go together, the plan has no cycle or slot length, a port's frames
// cannot keep their order in the classes given, a list breaks a device limit,
// an automatic guard band has no link rate, or two ports of a node get one
// interface name; the reason names the port.
int buildGateControlLists(const PlanFile &plan,
                          const GclNetwork &network,
                          const InterfaceMap &interfaces,
                          const GclOptions &options,
                          GateControlLists &lists,
                          std::string &reason);

// Gate states as two hexadecimal digits after 0x, as "0x80".
std::string gateStatesText(uint8_t gates);

// The port as reasons and notes name it: "sw1 (node 3) port 2".
std::string gatePortName(const PortGateList &port);

} // namespace vivivu
