/*
 * Generates repeatable pseudo-random numbers with xoshiro128**, whose four state words are filled
 * from one seed by SplitMix64. Ranges and points in the unit circle and sphere are built on the
 * same 32-bit draws, so the order of calls affects the results.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace hitch::platform {

namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) {
    // k must be 1 to 31, since shifting a 32-bit value by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}

uint64_t applicationSeed = 1;

}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
        uint64_t v = SplitMix(x);
        s_[i] = static_cast<uint32_t>(v);
        s_[i + 1] = static_cast<uint32_t>(v >> 32);
    }
    // From an all-zero state the generator would produce nothing but zeros.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomGenerator::NextU32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float RandomGenerator::Value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the distance between two ints can exceed the int range.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = (0x100000000ull / span) * span;
    // With a span of 10 the limit is 4294967290, so the top six of the 2^32 possible draws are
    // redrawn. v has 64 bits because the limit can be 2^32 itself.
    uint64_t v;
    do v = NextU32();
    while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(v % span));
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vector2 RandomGenerator::InsideUnitCircle() {
    // Points of the enclosing square that miss the circle are redrawn, which keeps the density
    // even but makes the number of draws vary.
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomGenerator::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float m = p.magnitude();
        // Close to the centre, rounding would distort the direction, and a zero vector has none.
        if (m > 1e-3f) return p / m;
    }
}

RandomGenerator& Random::Shared() {
    static RandomGenerator shared(1);
    return shared;
}

void Random::InitState(uint64_t seed) {
    applicationSeed = seed;
    Shared().Seed(seed);
}

uint64_t Random::ApplicationSeed() {
    return applicationSeed;
}

uint64_t Random::DeriveSeed(const char* sourceName) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a of the name, mixed with the seed
    for (const char* p = sourceName; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
    // Depends only on the name and the application seed, so draws from Shared do not change it.
    uint64_t x = h ^ applicationSeed;
    return SplitMix(x);
}

}  // namespace hitch::platform
