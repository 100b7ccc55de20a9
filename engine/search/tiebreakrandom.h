#pragma once

// The search planner's generator for breaking ties between equally good
// choices: a fixed seed and its own arithmetic (SplitMix64), so the same input
// gives the same plan on every platform and library.

#include <cstdint>

namespace vivivu {

class TieBreakRandom
{
public:
    explicit TieBreakRandom(uint64_t seed = 0x5eed'0f'ba5e'5107ULL)
        : state(seed)
    {}

    uint64_t next()
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // True with probability 1/n: the k-th of k equal candidates replaces the
    // one kept so far, which keeps each of them with the same chance.
    bool oneIn(uint32_t n) { return n <= 1 || next() % n == 0; }

private:
    uint64_t state;
};

} // namespace vivivu
