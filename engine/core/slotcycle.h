#pragma once

// The plan repeats every cycle: what a port transmits in slot s of one cycle it
// transmits again in slot s of every later cycle. With a cycle of T µs and
// slots of L µs, slot s covers [s·L, s·L + L) µs; on the circle of one cycle
// that interval starts at the slot's position s·L mod T. Two slots of one port
// transmit at the same moment of some cycle when their intervals overlap on
// that circle: when L divides T, exactly when they are congruent modulo T / L.
// A cycle of 0 µs (or slots of 0 µs) does not repeat: slots meet only when they
// are equal.

#include <cstdint>

namespace vivivu {

class SlotCycle
{
public:
    SlotCycle() = default;
    SlotCycle(uint32_t cycle, uint32_t slotLength)
        : T(cycle)
        , L(slotLength)
    {}

    bool repeats() const { return T > 0 && L > 0; }
    uint32_t cycle() const { return T; }
    uint32_t slotLength() const { return L; }

    // Where the slot starts on the circle, in µs from 0 to T - 1. When the
    // cycle does not repeat, the slot itself (slots are then at least 0).
    uint64_t position(int64_t slot) const
    {
        if (!repeats())
            return uint64_t(slot);
        const int64_t t = T;
        const uint64_t inCycle = uint64_t(((slot % t) + t) % t);
        return inCycle * L % T; // both factors below 2^32
    }

    // Whether transmissions that start at these positions overlap.
    bool positionsMeet(uint64_t p, uint64_t q) const
    {
        if (!repeats())
            return p == q;
        const uint64_t d = p >= q ? p - q : q - p;
        return d < L || T - d < L;
    }

    bool slotsMeet(int64_t a, int64_t b) const { return positionsMeet(position(a), position(b)); }

    // The most transmissions one port can make per cycle, none overlapping
    // another (at least one); UINT64_MAX when the cycle does not repeat.
    uint64_t capacity() const
    {
        if (!repeats())
            return UINT64_MAX;
        return T / L > 0 ? T / L : 1;
    }

    // The slots of one cycle when the slot length divides the cycle (slots a
    // and b then meet exactly when a and b are congruent modulo it); 0 when it
    // does not, or when the cycle does not repeat.
    uint64_t slotsPerCycle() const { return repeats() && T % L == 0 ? T / L : 0; }

private:
    uint32_t T = 0;
    uint32_t L = 0;
};

} // namespace vivivu
