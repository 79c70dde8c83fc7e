/*
 * Builds keyframed curves and samples them by cubic Hermite interpolation. Every way of filling a
 * curve ends in SetKeys or AddKey, which keep the keys sorted by time, with no NaN and no two
 * equal times. Evaluate relies on that order for its binary search and on distinct times for its
 * division.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace hitch::platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

// Equal times would divide by zero, so they give a single key with the start value. Otherwise both
// tangents equal the slope, which makes the cubic a straight line: from (0, 0) to (2, 10) the
// slope is 5, and time 1 reads 5.
AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, slope, slope}, Keyframe{timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe{timeStart, value, 0, 0}, Keyframe{timeEnd, value, 0, 0}});
}

// Zero tangents flatten both ends: going from 0 to 1, a quarter of the way in time reads 0.15625.
AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}});
    return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}, Keyframe{timeEnd, valueEnd, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (!(time > first.time)) return first.value;  // also NaN
    if (!(time < last.time)) return last.value;
    // Finds the first key later than time. The checks above put time strictly between the end
    // keys, so this key and the one before it both exist.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    // Tangents are slopes per unit of time, while the cubic runs over s from 0 to 1, hence the
    // scaling by the segment's length.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    // An infinite tangent is a step: hold the left value until the next key.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    // Hermite weights: at s = 0 only h00 is non-zero and at s = 1 only h01, so the curve passes
    // exactly through both keys.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

// A NaN time is refused because it would break the sorted order. Inserting shifts later keys, so
// indices returned earlier may go stale.
int AnimationCurve::AddKey(Keyframe key) {
    if (std::isnan(key.time)) return -1;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    // Smooth tangent: the slope between the neighbours, flat at the ends of the curve.
    float tangent = 0.0f;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.begin() && it != keys_.end() && it->time != time) {
        const Keyframe& prev = *(it - 1);
        const Keyframe& next = *it;
        // Between (0, 0) and (4, 8) the tangent is 2, whatever value the new key has. The
        // neighbours keep their own tangents.
        tangent = (next.value - prev.value) / (next.time - prev.time);
    }
    return AddKey(Keyframe{time, value, tangent, tangent});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // Same rule as AddKey: one key per time (the first one given wins); NaN times are dropped.
    std::erase_if(keys, [](const Keyframe& k) { return std::isnan(k.time); });
    // The sort must be stable: it leaves keys of equal time in the given order, and unique then
    // keeps the first.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    keys_ = std::move(keys);
}

}  // namespace hitch::platform
