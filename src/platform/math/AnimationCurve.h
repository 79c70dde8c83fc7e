#pragma once
#include <vector>

namespace hitch::platform {

/// One key of a curve: value at time, with incoming and outgoing tangents (slopes).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// Keyframed curve evaluated by cubic Hermite segments; times before the first key and after
/// the last one read the end values (clamped ends).
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Straight line from (timeStart, valueStart) to (timeEnd, valueEnd); the settings' default.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    /// 0 for an empty curve.
    float Evaluate(float time) const;
    /// Inserts keeping keys sorted by time; returns its index, or -1 when a key already has that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value);
    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace hitch::platform
