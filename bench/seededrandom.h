#pragma once

// A seeded source of random choices whose results are the same with every
// standard library: std::mt19937's output is fixed by the standard, but the
// standard distributions are not, so the few distributions the generator needs
// are implemented here.

#include <cstdint>
#include <random>
#include <vector>

namespace vivivu::netgen {

class SeededRandom
{
public:
    explicit SeededRandom(uint32_t seed)
        : engine(seed)
    {}

    // Uniform in [0, n); n must be positive.
    uint32_t below(uint32_t n);
    // Uniform in [lo, hi]; lo <= hi.
    int32_t between(int32_t lo, int32_t hi);
    // True with probability p (clamped to [0, 1]).
    bool chance(double p);

    template<typename T>
    void shuffle(std::vector<T> &items)
    {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[below(uint32_t(i))]);
    }

private:
    std::mt19937 engine;
};

} // namespace vivivu::netgen
