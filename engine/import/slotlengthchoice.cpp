/*
 * Reduces the periods to their greatest common divisor and searches its divisors for a slot
 * length, since a length divides every period exactly when it divides that one number. The first
 * search wants the smallest divisor that also holds the largest frame. If there is none, the
 * second takes the largest divisor allowed and marks the choice as too short for the frame.
 */
#include "import/slotlengthchoice.h"

#include <algorithm>
#include <numeric>

namespace vivivu {

namespace {

// The frame's time on the wire in microseconds, rounded up to a whole one.
int64_t wholeMicrosecondsOnWire(int64_t frameBytes, int64_t mbps)
{
    // A rate in Mbps is also bits per microsecond, so 12304 bits at 1000 Mbps give (12304 + 999) /
    // 1000 = 13. The rate must not be 0 here.
    const int64_t bits = (frameBytes + EthernetOverheadBytes) * 8;
    return (bits + mbps - 1) / mbps;
}

std::string frameText(int64_t frameBytes, int64_t mbps)
{
    return std::to_string(frameBytes) + " bytes + " + std::to_string(EthernetOverheadBytes)
           + " of overhead take " + std::to_string(wholeMicrosecondsOnWire(frameBytes, mbps))
           + " us at " + std::to_string(mbps) + " Mbps";
}

// The smallest divisor of `number` of at least `least` and at most the largest
// slot length; 0 when there is none.
int64_t smallestDivisorFrom(int64_t number, int64_t least)
{
    int64_t best = 0;
    // Divisors come in pairs, so testing d up to the square root finds them all: for 500 and a
    // least of 13, d = 20 brings 20 and 25, and 20 wins if MaxSlotLength allows it.
    for (int64_t d = 1; d * d <= number; ++d) {
        if (number % d != 0)
            continue;
        for (const int64_t divisor : {d, number / d}) {
            if (divisor >= least && divisor <= MaxSlotLength && (best == 0 || divisor < best))
                best = divisor;
        }
    }
    return best;
}

int64_t largestDivisorUpTo(int64_t number, int64_t limit)
{
    int64_t best = 1;
    for (int64_t d = 1; d * d <= number; ++d) {
        if (number % d != 0)
            continue;
        for (const int64_t divisor : {d, number / d}) {
            if (divisor <= limit)
                best = std::max(best, divisor);
        }
    }
    return best;
}

} // namespace

SlotLengthChoice chooseSlotLength(const std::vector<int64_t> &periodsUs,
                                  int64_t largestFrameBytes,
                                  int64_t slowestMbps)
{
    SlotLengthChoice choice;
    if (periodsUs.empty()) {
        choice.reason = "no stream gives a period; the default";
        return choice;
    }
    // Starting from 0 works because gcd(0, x) is x.
    int64_t periodsDivisor = 0;
    for (const int64_t period : periodsUs)
        periodsDivisor = std::gcd(periodsDivisor, period);
    const int64_t least
        = slowestMbps > 0 ? wholeMicrosecondsOnWire(largestFrameBytes, slowestMbps) : 1;
    const std::string divides = "divides every period (their greatest common divisor is "
                                + std::to_string(periodsDivisor) + " us)";
    if (const int64_t fitting = smallestDivisorFrom(periodsDivisor, least)) {
        choice.us = fitting;
        choice.reason = "the smallest whole number of microseconds that " + divides;
        if (slowestMbps > 0)
            choice.reason += " and holds the largest frame ("
                             + frameText(largestFrameBytes, slowestMbps) + ")";
        return choice;
    }
    choice.us = largestDivisorUpTo(periodsDivisor, MaxSlotLength);
    choice.holdsLargestFrame = false;
    choice.reason = "no whole number of microseconds " + divides + " and holds the largest frame ("
                    + frameText(largestFrameBytes, slowestMbps)
                    + "); the largest divisor of the periods, so frames overrun their slots";
    return choice;
}

} // namespace vivivu
