#pragma once
#include "platform/core/Transform.h"
#include "platform/vcam/VirtualCameraStage.h"

namespace hitch::platform {

class FieldReader;

/// Body stage that keeps the camera at the follow target plus an offset expressed in the
/// target's heading frame (the target's yaw only, world up), swung about world up by a heading
/// bias. Damping works per axis of that frame (x sideways, y up, z along the heading).
class OrbitalFollow final : public VirtualCameraStage {
public:
    static void Read(OrbitalFollow& component, FieldReader& reader);

    StageKind Stage() const override { return StageKind::Body; }
    void MutateCameraState(CameraState& state, const VirtualCamera& camera, float deltaTime) override;

    Vector3 FollowOffset() const { return followOffset_; }
    void SetFollowOffset(Vector3 offset) { followOffset_ = offset; }
    /// Degrees about world up; positive swings the camera the way forward turns toward right.
    float HeadingBias() const { return headingBias_; }
    void SetHeadingBias(float degrees) { headingBias_ = degrees; }
    Vector3 Damping() const { return damping_; }
    void SetDamping(Vector3 seconds) { damping_ = seconds; }

    /// Yaw-only rotation of the target about world up; `fallback` when it points straight up or down.
    static Quaternion TargetHeading(const Transform& target, Quaternion fallback);
    /// Moves `previous` toward `desired`, damped per axis of `frame`.
    static Vector3 DampInFrame(Vector3 previous, Vector3 desired, Quaternion frame, Vector3 damping,
                               float deltaTime);

private:
    Vector3 followOffset_{0, 5, -10};  ///< metres, heading frame
    float headingBias_ = 0;            ///< degrees
    Vector3 damping_{1, 1, 1};         ///< seconds per axis of the heading frame
    Vector3 previousPosition_;
    Quaternion previousHeading_;
    bool hasPrevious_ = false;
};

}  // namespace hitch::platform
