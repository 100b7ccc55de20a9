/*
 * Turns a plan's records into one latency per listener of each instance, then into figures and
 * text. pathLatencies builds the list that worstLatencyByFlow and latencyFigures work from;
 * latencyFigures takes it by value, so its sorting and cutting leave the caller's list alone. No
 * state is kept between calls.
 */
#include "latency/pathlatency.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <tuple>

namespace vivivu {

namespace {

// slots · slotUs, held within the int64 range.
int64_t saturatedProduct(int64_t slots, uint32_t slotUs)
{
    // Also keeps the divisions below from dividing by zero.
    if (slotUs == 0)
        return 0;
    const int64_t length = slotUs;
    // The limit is divided instead of multiplying first, because the product itself could
    // overflow.
    if (slots > std::numeric_limits<int64_t>::max() / length)
        return std::numeric_limits<int64_t>::max();
    if (slots < std::numeric_limits<int64_t>::min() / length)
        return std::numeric_limits<int64_t>::min();
    return slots * length;
}

} // namespace

int64_t pathLatencyUs(int32_t txSlot, int32_t rxSlot, uint32_t cycleUs, uint32_t slotUs)
{
    // Widened before subtracting so that extreme slot numbers cannot overflow. The 1 counts the
    // receive slot itself: slots 3 to 9 make 7.
    const int64_t slots = int64_t(rxSlot) - int64_t(txSlot) + 1;
    if (slots > 0 || cycleUs == 0)
        return saturatedProduct(slots, slotUs);
    // Short of the transmission's start by `deficit` µs: the fewest cycles
    // that cover it leave T − (deficit mod T), at most one cycle.
    const uint64_t deficit = uint64_t(-slots) * slotUs; // below 2^64: both below 2^32
    // Sent in slot 9 and received in slot 2, with slots of 100 µs and a cycle of 1000: slots is
    // -6, deficit 600, result 400, which is slots 9, 0, 1 and 2. A deficit of 0 gives a whole
    // cycle.
    return int64_t(cycleUs - deficit % cycleUs);
}

std::vector<PathLatency> pathLatencies(const PlanFile &plan)
{
    std::vector<PathLatency> paths;
    for (const PlanInstance &instance : plan.instances) {
        for (const PlanListener &listener : instance.listeners) {
            PathLatency path;
            path.flow = instance.flowID;
            path.seq = instance.seq;
            path.listener = listener.nodeID;
            path.txSlot = instance.talker.txslotID;
            path.rxSlot = listener.rxslotID;
            path.us = pathLatencyUs(path.txSlot, path.rxSlot, plan.schedCycle, plan.slotLen);
            paths.push_back(path);
        }
    }
    return paths;
}

void sortWorstFirst(std::vector<PathLatency> &paths)
{
    std::sort(paths.begin(), paths.end(), [](const PathLatency &a, const PathLatency &b) {
        // Only `us` has a and b swapped, which makes it descend while the tie-breakers ascend.
        return std::tie(b.us, a.flow, a.seq, a.listener)
               < std::tie(a.us, b.flow, b.seq, b.listener);
    });
}

std::map<int32_t, int64_t> worstLatencyByFlow(const std::vector<PathLatency> &paths)
{
    std::map<int32_t, int64_t> worst;
    for (const PathLatency &path : paths) {
        // emplace leaves an existing entry alone, so a flow's first path starts its maximum and
        // later ones can only raise it.
        const auto [it, inserted] = worst.emplace(path.flow, path.us);
        if (!inserted)
            it->second = std::max(it->second, path.us);
    }
    return worst;
}

LatencyFigures latencyFigures(std::vector<PathLatency> paths)
{
    LatencyFigures figures;
    figures.paths = paths.size();
    // Returns before the division by the count and before front(), which both need a path.
    if (paths.empty())
        return figures;
    // Summed as a double: a million paths of hours each stay exact enough
    // for a mean shown to a tenth of a microsecond.
    double total = 0;
    for (const PathLatency &path : paths)
        total += double(path.us);
    figures.meanUs = total / double(paths.size());
    // Has to come before front() is taken as the maximum and before the list is cut.
    sortWorstFirst(paths);
    figures.maxUs = paths.front().us;
    // Without the min, resize would pad a shorter list with default paths.
    paths.resize(std::min(paths.size(), WorstPathsShown));
    figures.worst = std::move(paths);
    return figures;
}

std::string meanUsText(double meanUs)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", meanUs);
    return text;
}

std::string latencySummaryText(const LatencyFigures &figures,
                               const std::string &maxNote,
                               const std::string &more)
{
    // Here `maxNote` and `more` are dropped.
    if (figures.paths == 0)
        return "latency: no paths";
    return "latency: max " + std::to_string(figures.maxUs) + " us" + maxNote + ", mean "
           + meanUsText(figures.meanUs) + " us" + more;
}

// Slots appear as numbered in the plan, so a path that crosses the cycle's end reads like "slots 9
// to 2".
std::string pathLatencyText(const PathLatency &path)
{
    return "flow " + std::to_string(path.flow) + " seq " + std::to_string(path.seq) + " to node "
           + std::to_string(path.listener) + ": " + std::to_string(path.us) + " us (slots "
           + std::to_string(path.txSlot) + " to " + std::to_string(path.rxSlot) + ")";
}

} // namespace vivivu
