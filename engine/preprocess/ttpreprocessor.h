#pragma once

// The first engine phase: reads ResourceXML/vsk_input.xml, computes the cluster
// cycle, narrows and checks the time windows, expands every flow into one stream
// instance per period and writes OutputXML/vsk_hs.xml. Made fresh for every
// planning run; holds the whole model of one input file.

#include "core/failurerecord.h"
#include "core/ttrecords.h"
#include "preprocess/topologyindex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vivivu {

class TTPreprocessor
{
public:
    // Resets the object, then runs the whole phase. Returns 0, -1 (unreadable or
    // inconsistent input), -2 (no input file), -3 (unreasonable time window) or
    // -4 (the intermediate file could not be written); `reason` then says why.
    // `slotLength`, when given, is planned with in place of the file's.
    int run(std::optional<uint32_t> slotLength = std::nullopt);

    uint32_t slotLen = SlotLength; // microseconds, the input's or the one given
    uint16_t bufferBound = 0;
    uint64_t clusterCycle = 0; // microseconds; above 32 bits only when refused
    std::vector<HostInfo> hosts;
    std::vector<SwitchInfo> switches;
    std::vector<LinkInfo> links;
    std::vector<VirtualLink> virtualLinks;
    std::vector<TTFlow> flows;
    std::vector<TTStreamInstance> TTStreamInstanceList;
    // Look-ups into the hosts, switches and links above, kept by the reader.
    TopologyIndex topologyIndex;

    // Why the step that failed refused the input; empty after success.
    std::string reason;
    // Fields of the input read as 0 (texts that are not decimal numbers, and
    // numbers beyond the range of a field nothing computes with), one line
    // each in the order of the file.
    std::vector<std::string> warnings;
    // Flows that do not fit the slot length, one line each in flow order: a
    // period that is not a whole number of slots, a frame longer than a slot
    // at a link's bandwidth.
    std::vector<std::string> slotWarnings;
    // The refusal of an unreasonable window as a record, with the positions in
    // the input resolved; of kind None after success and for the other refusals.
    FailureRecord failure;
};

// The steps of run(), in their order; each sets `reason` when it fails.
uint32_t calcClusterCycle(TTPreprocessor &pre);
// -1 when the cycle exceeds 32 bits, a flow has more than 65536 instances, or
// the instances are more than MaxInstances or have more than MaxHops hops.
int checkClusterCycle(TTPreprocessor &pre);
// 0, -3 for an unreasonable window, or -1 for a flow whose windows leave the
// 32-bit slot numbers.
int checkTimeWindows(TTPreprocessor &pre);
// -1 when a flow's last instance has windows outside the 32-bit slot numbers.
int checkInstanceWindows(TTPreprocessor &pre);
void generateInstances(TTPreprocessor &pre);
void traceInstanceList(const std::vector<TTStreamInstance> &instances);
// Writes the instance list to OutputXML/vsk_hs.xml; 0, or -4 with the reason.
int writeHsXml(TTPreprocessor &pre);

// Largest number of instances one flow may have: the sequence number is 16 bits.
constexpr uint64_t MaxInstancesPerFlow = 65536;
// Largest number of instances of a whole network.
constexpr uint64_t MaxInstances = 1000000;
// Largest number of hops on the paths of all instances, each talker, bridge and
// listener counted: the intermediate file holds some 320 bytes per hop and
// planning some 500, so this keeps the file within about 400 MB and planning
// within about 1 GB.
constexpr uint64_t MaxHops = 1000000;

} // namespace vivivu
