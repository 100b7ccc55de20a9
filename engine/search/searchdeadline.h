#pragma once

// The time the whole search phase may take, counted from its start. Every
// step of the search (a propagation of one port or instance, a proof over one
// port, a placement) looks at it, and no such step takes more than a small
// part of a second, so the phase ends within a tenth of the limit after it.

#include <chrono>

namespace vivivu {

class SearchDeadline
{
public:
    using Clock = std::chrono::steady_clock;

    explicit SearchDeadline(double seconds)
        : limit(seconds)
        , end(Clock::now()
              + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)))
    {}

    bool passed() const { return Clock::now() >= end; }
    double seconds() const { return limit; }

private:
    double limit;
    Clock::time_point end;
};

} // namespace vivivu
