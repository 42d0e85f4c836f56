/*
 * Draws repeatable pseudo-random numbers from the four state words of the current engine. Seeding
 * fills the words, and NextBits returns a scrambled word and steps the state; the integer and
 * float draws are built on it. Adding or dropping a draw therefore shifts the values that later
 * callers get.
 */
#include "platform/core/random.h"

#include "platform/core/engine.h"

namespace platform {

namespace {
detail::RandomState& Rng() {
    return Engine::Current().state().random;
}
uint64_t Rotl(uint64_t x, int k) {
    // k must stay within 1..63, since a shift by 64 is undefined.
    return (x << k) | (x >> (64 - k));
}
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
void Seed(detail::RandomState& state, uint64_t seed) {
    // xoshiro256** seeded through splitmix64.
    for (auto& v : state.s)
        v = SplitMix(seed);
}
}  // namespace

detail::RandomState::RandomState() {
    Seed(*this, 1);
}

void Random::InitState(uint64_t seed) {
    Seed(Rng(), seed);
}

uint64_t Random::NextBits() {
    auto& s = Rng().s;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range takes no draw, so the sequence does not move.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the distribution exact for every span.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // With span 10 the remainder of UINT64_MAX is 5, so the top values are drawn again and each
    // result keeps an equal share.
    uint64_t r;
    do {
        r = NextBits();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::value() {
    // The top 24 bits give 0..16777215, so both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace platform
