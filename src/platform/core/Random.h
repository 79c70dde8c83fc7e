#pragma once
#include <cstdint>
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {

/// Small fast deterministic generator (xoshiro128**). Each random source of the game is
/// seeded from the application's seed so a headless run repeats exactly.
class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    /// Uniform in [0, 1].
    float Value();
    /// Integer in [minInclusive, maxExclusive); returns min when max <= min.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

private:
    uint32_t s_[4] = {};
};

/// The engine's shared random source.
class Random {
public:
    static void InitState(uint64_t seed);
    static float Value() { return Shared().Value(); }
    static int Range(int minInclusive, int maxExclusive) {
        return Shared().Range(minInclusive, maxExclusive);
    }
    static float Range(float minInclusive, float maxInclusive) {
        return Shared().Range(minInclusive, maxInclusive);
    }
    static Vector2 InsideUnitCircle() { return Shared().InsideUnitCircle(); }
    static Vector3 InsideUnitSphere() { return Shared().InsideUnitSphere(); }
    static RandomGenerator& Shared();
    /// A seed for a new independent source, derived from the application seed and a name,
    /// so that adding one source does not shift the numbers of another.
    static uint64_t DeriveSeed(const char* sourceName);
    static uint64_t ApplicationSeed();
};

}  // namespace hitch::platform
