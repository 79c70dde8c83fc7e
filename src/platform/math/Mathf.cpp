#include "platform/math/Mathf.h"

#include <cmath>

namespace hitch::platform {

namespace {

// Exact round-half-to-even of a double (independent of the FPU rounding mode); keeps the sign of zero.
double RoundHalfEven(double d) {
    if (!std::isfinite(d)) return d;
    double lower = std::floor(d);
    double diff = d - lower;
    double r;
    if (diff > 0.5) {
        r = lower + 1.0;
    } else if (diff < 0.5) {
        r = lower;
    } else {
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }
    return r == 0.0 ? std::copysign(0.0, d) : r;
}

}  // namespace

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // No time passed: nothing moves (and the overshoot fix-up below would divide by zero).
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never pass the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

float Mathf::Round(float f) {
    return static_cast<float>(RoundHalfEven(f));
}

int Mathf::RoundToInt(float f) {
    double r = RoundHalfEven(f);
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0) return std::numeric_limits<int>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

double Mathf::Round(double d) {
    return RoundHalfEven(d);
}

double Mathf::Round(double d, int decimals) {
    // Rounds the exact binary value of d, not its decimal spelling: 2.675 is stored as 2.67499999...
    // and gives 2.67, 1.005 gives 1.0, 0.125 (exact) gives 0.12, 0.135 (stored just above) gives 0.14.
    // This matches the scale-round-unscale of the engine in every case where the scaled product is
    // exact, and fixes the cases where rounding the product itself would land on or off a half.
    if (decimals <= 0) return RoundHalfEven(d);
    if (decimals > 15 || !std::isfinite(d)) return d;
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;          // exact up to 1e22
    if (std::fabs(d) * scale >= 4503599627370496.0) return d;  // 2^52: already integral at this scale
    double p = d * scale;
    double err = std::fma(d, scale, -p);  // exact product is p + err
    double lower = std::floor(p);
    double r;
    if (p - lower == 0.5 && err != 0.0) {
        r = err > 0.0 ? lower + 1.0 : lower;
    } else {
        r = RoundHalfEven(p);
    }
    double out = r / scale;
    return out == 0.0 ? std::copysign(0.0, d) : out;
}

}  // namespace hitch::platform
