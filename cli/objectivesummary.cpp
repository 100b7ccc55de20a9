#include "objectivesummary.h"

#include <cstdio>

std::string groupedNumber(uint64_t value)
{
    std::string digits = std::to_string(value);
    for (size_t k = digits.size(); k > 3; k -= 3)
        digits.insert(k - 3, 1, ',');
    return digits;
}

namespace {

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

std::string optimalityNote(const vivivu::LatencyFigures &latency)
{
    if (!latency.improved)
        return {};
    return latency.optimal() ? " (optimal)"
                             : " (best found in " + secondsText(latency.seconds) + " s)";
}

std::string latencyTotals(const vivivu::LatencyFigures &latency)
{
    return "total " + groupedNumber(latency.totalSlots) + " slots, bound "
           + groupedNumber(latency.totalBound);
}

std::string latencySummary(const vivivu::LatencyFigures &latency, uint32_t slotLen)
{
    if (!latency.measured)
        return {};
    return "latency: max " + groupedNumber(latency.worstSlots * slotLen) + " us"
           + optimalityNote(latency) + ", " + latencyTotals(latency);
}

std::string keepSummary(const vivivu::KeepFigures &keep, uint32_t schedCycle, uint32_t slotLen)
{
    if (!keep.requested)
        return {};
    std::string text = "kept " + groupedNumber(keep.kept) + " of "
                       + groupedNumber(keep.kept + keep.moved + keep.fresh) + " instances, moved "
                       + groupedNumber(keep.moved) + ", new " + groupedNumber(keep.fresh);
    if (keep.cycleChanged && keep.earlierCycle != schedCycle)
        text += " (nothing kept: the cluster cycle changed from " + groupedNumber(keep.earlierCycle)
                + " us to " + groupedNumber(schedCycle) + " us)";
    else if (keep.cycleChanged)
        text += " (nothing kept: the slot length changed from " + groupedNumber(keep.earlierSlotLen)
                + " us to " + groupedNumber(slotLen) + " us)";
    else if (!keep.unreadable.empty())
        text += " (nothing kept: " + keep.unreadable + ")";
    return text;
}
