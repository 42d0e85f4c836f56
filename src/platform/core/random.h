// The one seeded random generator of the run (of the current engine; a new one starts from
// seed 1). Integer ranges exclude their max, float ranges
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

namespace detail {
/// One engine's generator (xoshiro256**), seeded with 1 until InitState.
struct RandomState {
    RandomState();
    uint64_t s[4];
};
}  // namespace detail

}  // namespace platform
