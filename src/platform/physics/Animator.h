#pragma once
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"

namespace hitch::platform {

class FieldReader;

class Animator;

/// Components that take over an animator's root motion inherit this; the animator of their object
/// calls OnAnimatorMove once per frame instead of moving the transform itself.
class AnimatorListener {
public:
    virtual ~AnimatorListener() = default;
    virtual void OnAnimatorMove(Animator* animator) = 0;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

/// Minimal animator: it plays no clips, but it produces root motion from a root velocity (the
/// stand-in for an animation's root curve) once per frame, after the scripts' Update. Listeners on
/// its object receive OnAnimatorMove with the frame's delta; without a listener, and with
/// `applyRootMotion`, the delta moves the transform.
class Animator : public Component {
public:
    static void Read(Animator& component, FieldReader& reader);

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    bool ApplyRootMotion() const { return applyRootMotion_; }
    void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    /// Root motion source: metres per second in the object's local axes, and degrees per second
    /// about its local axes.
    Vector3 RootVelocity() const { return rootVelocity_; }
    void SetRootVelocity(Vector3 velocity) { rootVelocity_ = velocity; }
    Vector3 RootAngularVelocity() const { return rootAngularVelocity_; }
    void SetRootAngularVelocity(Vector3 degreesPerSecond) { rootAngularVelocity_ = degreesPerSecond; }

    /// This frame's root motion, world space.
    Vector3 DeltaPosition() const { return deltaPosition_; }
    Quaternion DeltaRotation() const { return deltaRotation_; }

    /// Runs the animation update of every active animator (the frame loop calls it).
    static void UpdateAll(float deltaTime, float unscaledDeltaTime);
    /// Computes this animator's root motion for a frame of `deltaTime` and delivers it.
    void Evaluate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    float speed_ = 1;
    bool applyRootMotion_ = false;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    Vector3 rootVelocity_;
    Vector3 rootAngularVelocity_;
    Vector3 deltaPosition_;
    Quaternion deltaRotation_;
    int registryIndex_ = -1;
};

}  // namespace hitch::platform
