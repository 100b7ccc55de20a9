#include "seededrandom.h"

namespace vivivu::netgen {

uint32_t SeededRandom::below(uint32_t n)
{
    // Rejects the few lowest outputs that would make x % n uneven: 2^32 mod n
    // of them.
    const uint32_t rejected = uint32_t(-n) % n;
    while (true) {
        const uint32_t x = uint32_t(engine());
        if (x >= rejected)
            return x % n;
    }
}

int32_t SeededRandom::between(int32_t lo, int32_t hi)
{
    return lo + int32_t(below(uint32_t(int64_t(hi) - lo + 1)));
}

bool SeededRandom::chance(double p)
{
    if (p <= 0.0)
        return false;
    if (p >= 1.0)
        return true;
    return uint32_t(engine()) < uint32_t(p * 4294967296.0);
}

} // namespace vivivu::netgen
