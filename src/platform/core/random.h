// The one seeded random generator of the run. Integer ranges exclude their max, float ranges
// include both ends. Our own arithmetic on a fixed generator, so runs repeat on every platform.
#pragma once

#include <cstdint>

namespace platform {

class Random {
  public:
    static void InitState(uint64_t seed);
    /// Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [min, max].
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    static float value();
    static uint64_t NextBits();
};

}  // namespace platform
