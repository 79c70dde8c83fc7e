/*
 * Provides stateless scalar helpers for clamping, blending, angles, smoothing and rounding. The
 * clamped blends here pass their factor through Clamp01 and so through Clamp. SmoothDamp is the
 * one helper that carries state from call to call, and the caller holds it.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace hitch::platform {

/// Scalar helpers with the engine's conventions (angles in degrees).
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive denormal, not the spacing of floats near 1: 1.0f + Epsilon is still
    // 1.0f.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // NaN fails both comparisons and is returned unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends give 0 instead of dividing by zero. Reversed ends work: a = 10, b = 0, v = 7.5
    // gives -2.5 / -10 = 0.25.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float MoveTowards(float current, float target, float maxDelta);
    /// Shortest signed difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static bool Approximately(float a, float b);
    /// Loops t into [0, length).
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // Zero counts as positive, so the result is never 0.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float SmoothStep(float from, float to, float t);
    // Keep one velocity variable per smoothed value and pass it back on the next call; it is both
    // read and updated.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    /// The one rounding helper of the game: halves go to the even neighbour, as the engine does.
    static float Round(float f);
    static int RoundToInt(float f);
    static double Round(double d);
    /// Rounds to a number of decimals, halves to even.
    static double Round(double d, int decimals);
    // Rounds down, not toward zero: -0.5 gives -1. The result must fit an int, since there is no
    // saturation as in RoundToInt.
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    static float Abs(float f) { return std::fabs(f); }
    // If either argument is NaN the comparison is false and b is returned; Max does the same.
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Acos(float f) { return std::acos(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
};

}  // namespace hitch::platform
