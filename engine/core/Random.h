#pragma once
// Seedable random numbers (xoshiro128**), one generator per world so runs replay exactly.
#include <cstdint>

namespace vesper {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t nextU32();
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    uint32_t s_[4];
};

}  // namespace vesper
