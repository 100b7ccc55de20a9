#pragma once

// The end of the search phase: its time limit, counted from its start, or the
// caller's cancel flag, whichever comes first. Every step of the search (a
// propagation of one port or instance, a proof over one port, a placement)
// looks at it, and so do the loops inside a step that grow with the network
// (building the model, narrowing a port of many hops, weighing the slots of a
// placement), every few thousand items. Between two looks the search spends
// a few milliseconds at most on networks of tens of thousands of instances
// (a few tens in a sort over a port of hundreds of thousands of hops), so the
// phase ends within a tenth of the limit after it, and soon after the flag is
// set.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace vivivu {

class SearchDeadline
{
public:
    using Clock = std::chrono::steady_clock;

    // A limit beyond this many seconds (a day) is no limit: the search then ends
    // by its step limit, its proofs or the cancel flag alone.
    static constexpr double UnlimitedBeyond = 24 * 60 * 60;

    // `cancel`, when given, is set by another thread to end the search early.
    // A limit of zero or less (or not a number) has passed at once.
    explicit SearchDeadline(double seconds, const std::atomic<bool> *cancel = nullptr)
        : limit(seconds)
        , end(endAfter(seconds))
        , cancel(cancel)
    {}

    // True once the time is up or the search is cancelled.
    bool passed() const { return cancelled() || Clock::now() >= end; }
    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    double seconds() const { return limit; }

    // A deadline `seconds` from now, or this one when it comes first, with
    // the same cancel flag.
    SearchDeadline sooner(double seconds) const
    {
        SearchDeadline d(seconds, cancel);
        d.end = std::min(d.end, end);
        return d;
    }

private:
    // Converts only what fits: a duration of more seconds than the clock's
    // ticks can count would wrap around into the past.
    static Clock::time_point endAfter(double seconds)
    {
        const Clock::time_point now = Clock::now();
        if (!(seconds > 0))
            return now;
        if (seconds > UnlimitedBeyond)
            return Clock::time_point::max();
        return now
               + std::chrono::duration_cast<Clock::duration>(
                   std::chrono::duration<double>(seconds));
    }

    double limit;
    Clock::time_point end;
    const std::atomic<bool> *cancel;
};

// How many items (instances, ranges, slots) a long loop handles between two
// looks at the deadline: a look costs a clock read, a few tens of
// nanoseconds, and a few thousand items take well under a millisecond.
constexpr uint32_t DeadlineStride = 4096;

} // namespace vivivu
