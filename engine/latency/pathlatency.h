#pragma once

// The end-to-end latency of a plan's paths: from the start of the talker's
// transmit slot to the end of a listener's receive slot, (rx − tx + 1) slots.
// A receive slot numbered below the transmit slot has crossed the end of the
// cycle, so the cycle is added (as often as it takes to make the latency
// positive). Worked out from the plan file's records, so the command-line
// programs, the schedules export and the result views all report the same
// figures. A path is one listener of one instance: the mean is over paths.

#include "io/outputxml.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vivivu {

struct PathLatency
{
    int32_t flow = 0;
    int32_t seq = 0;
    int32_t listener = 0; // the listener's node
    int32_t txSlot = 0;   // the talker's transmit slot
    int32_t rxSlot = 0;   // the listener's receive slot
    int64_t us = 0;
};

// The latency in µs of a path sent in `txSlot` and received in `rxSlot` of a
// cycle of `cycleUs` with slots of `slotUs`. A cycle of 0 does not repeat:
// nothing is added. Saturates at the int64 range for slots no plan reaches.
int64_t pathLatencyUs(int32_t txSlot, int32_t rxSlot, uint32_t cycleUs, uint32_t slotUs);

// Every path of the plan, in the plan's order: instances as listed, each
// listener in its order.
std::vector<PathLatency> pathLatencies(const PlanFile &plan);

// The longest first; of equal latency by flow, seq, then listener.
void sortWorstFirst(std::vector<PathLatency> &paths);

// The worst path latency of each flow of the plan, by flow identifier; a flow
// whose instances have no listener has none.
std::map<int32_t, int64_t> worstLatencyByFlow(const std::vector<PathLatency> &paths);

// The figures a run reports of its plan.
struct LatencyFigures
{
    size_t paths = 0;
    int64_t maxUs = 0;              // 0 without paths
    double meanUs = 0;              // over paths; 0 without paths
    std::vector<PathLatency> worst; // the longest first, at most WorstPathsShown
};

// How many of the worst paths the figures keep.
constexpr size_t WorstPathsShown = 10;

LatencyFigures latencyFigures(std::vector<PathLatency> paths);

// "latency: max 1400 us, mean 733.3 us", or "latency: no paths" for a plan
// without a listener. What a planner adds of its own follows the max
// (`maxNote`, " (optimal)") and the mean (`more`, ", total 57 slots").
std::string latencySummaryText(const LatencyFigures &figures,
                               const std::string &maxNote = std::string(),
                               const std::string &more = std::string());

// The mean as the summary and the JSON outcome write it: one decimal.
std::string meanUsText(double meanUs);

// "flow 2 seq 0 to node 5: 1400 us (slots 3 to 9)".
std::string pathLatencyText(const PathLatency &path);

} // namespace vivivu
