/*
 * Words the parts of the summary line that tell how good the search planner's latency is and what
 * it kept of an earlier plan. latencySummary hands the first two texts to the engine's latency
 * text, while keepSummary stands alone. A part that does not apply is an empty string.
 */
#include "objectivesummary.h"

#include "latency/pathlatency.h"

#include <cstdio>

namespace {

// Fewer decimals for longer times: 0.456 gives "0.46", 2.34 gives "2.3" and 12.6 gives "13".
std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text,
                  sizeof text,
                  seconds < 1    ? "%.2f"
                  : seconds < 10 ? "%.1f"
                                 : "%.0f",
                  seconds);
    return text;
}

} // namespace

std::string optimalityNote(const vivivu::SearchLatency &latency)
{
    if (!latency.improved)
        return {};
    return latency.optimal() ? " (optimal)"
                             : " (best found in " + secondsText(latency.seconds) + " s)";
}

std::string latencyTotals(const vivivu::SearchLatency &latency)
{
    if (!latency.measured)
        return {};
    return ", total " + std::to_string(latency.totalSlots) + " slots, bound "
           + std::to_string(latency.totalBound);
}

std::string latencySummary(const vivivu::PlanningReport &report)
{
    return vivivu::latencySummaryText(
        report.latency, optimalityNote(report.searchLatency), latencyTotals(report.searchLatency));
}

std::string keepSummary(const vivivu::KeepFigures &keep, uint32_t schedCycle, uint32_t slotLen)
{
    if (!keep.requested)
        return {};
    // The total is the sum of the three groups: 40 kept, 3 moved and 2 fresh read "kept 40 of 45
    // instances, moved 3, new 2".
    std::string text = "kept " + std::to_string(keep.kept) + " of "
                       + std::to_string(keep.kept + keep.moved + keep.fresh) + " instances, moved "
                       + std::to_string(keep.moved) + ", new " + std::to_string(keep.fresh);
    // cycleChanged covers a changed slot length as well, so with equal cycles the next branch
    // names the slot length.
    if (keep.cycleChanged && keep.earlierCycle != schedCycle)
        text += " (nothing kept: the cluster cycle changed from "
                + std::to_string(keep.earlierCycle) + " us to " + std::to_string(schedCycle)
                + " us)";
    else if (keep.cycleChanged)
        text += " (nothing kept: the slot length changed from "
                + std::to_string(keep.earlierSlotLen) + " us to " + std::to_string(slotLen)
                + " us)";
    else if (!keep.unreadable.empty())
        text += " (nothing kept: " + keep.unreadable + ")";
    return text;
}
