#pragma once

// The plan as per-port schedules, the form a switch or an end system is
// configured from: for every node and port of the plan, the frames it sends in
// which slot of the cycle and the frames it expects in which slot, each with
// its time in the cycle, its flow, the flow's virtual link and its sequence
// number. Built from the plan file's records and the names and virtual links
// of the input it was planned from; the views and the two programs share it.

#include "io/inputxml.h"
#include "io/outputxml.h"
#include "latency/pathlatency.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vivivu {

struct ScheduleEntry
{
    int32_t slot = 0;    // the planned slot, also when it lies past the cycle
    int64_t startUs = 0; // (slot · slot length) mod cycle
    int64_t endUs = 0;   // start + slot length, exclusive
    int32_t flow = 0;
    std::string vlid; // empty when the input has no such flow
    int32_t seq = 0;
    bool folded = false; // the planned slot lies outside [0, cycle)
};

struct PortSchedule
{
    int32_t port = 0;
    // Each sorted by start, then planned slot, then flow and sequence number.
    std::vector<ScheduleEntry> send;    // at this port as outport
    std::vector<ScheduleEntry> receive; // at this port as inport
};

struct NodeSchedule
{
    int32_t node = 0;
    std::string name;                // empty when the input does not name the node
    std::string kind;                // "host", "switch", or "unknown" when the input lacks it
    std::vector<PortSchedule> ports; // ascending
};

// The latency of one flow's paths, each listener of each instance.
struct FlowLatency
{
    int32_t flow = 0;
    std::string vlid; // empty when the input has no such flow
    int64_t worstUs = 0;
    std::vector<PathLatency> paths; // by seq, then listener
};

struct PortSchedules
{
    int64_t cycleUs = 0;
    int64_t slotUs = 0;
    int64_t slotCount = 0;           // cycle / slot length ("slots" is a Qt keyword)
    std::vector<NodeSchedule> nodes; // ascending; only nodes the plan uses
    std::vector<FlowLatency> flows;  // ascending; only flows with a listener
};

// What the plan itself does not carry: the nodes' names and kinds and the
// flows' virtual links.
struct ScheduleNames
{
    struct Node
    {
        bool host = false;
        std::string name;
    };
    std::map<int32_t, Node> nodes;        // by node identifier
    std::map<int32_t, std::string> vlids; // by flow identifier
};

// The names of an input file, its identifiers read as preprocessing reads
// them: hosts before switches, and of two nodes (or two time-triggered flows)
// with one identifier the first.
ScheduleNames scheduleNamesOf(const InputFileTexts &input);

// Builds the schedules. Each talker and each bridge gives one send entry at its
// outport; each bridge and each listener gives a receive entry at its inport,
// one per node, inport, slot and instance (a multicast bridge that forwards on
// two outports receives once). Each path of the plan gives its latency under
// its flow. Returns 0, or -1 with `reason` set when the
// slot length is 0.
int buildPortSchedules(const PlanFile &plan,
                       const ScheduleNames &names,
                       PortSchedules &schedules,
                       std::string &reason);

// Reads the plan file and the input file and builds their schedules. The plan
// file's failures are returned (-2 missing, -1 unreadable or with a bad header,
// `reason` set); an input file that cannot be read leaves the names empty and
// says why in `warning`.
int readPortSchedules(const std::string &planPath,
                      const std::string &inputPath,
                      PortSchedules &schedules,
                      std::string &reason,
                      std::string &warning);

} // namespace vivivu
