#pragma once
#include "platform/vcam/VirtualCameraStage.h"

namespace hitch::platform {

class FieldReader;

/// Body stage of the look-down camera: holds the camera at a fixed offset above the follow
/// target and points it down at the target, with the target's heading at the top of the
/// picture. It sets the rotation too, so the camera needs no aim stage (an aim stage, if
/// present, overrides the rotation).
class LookDownBody final : public VirtualCameraStage {
public:
    static void Read(LookDownBody& component, FieldReader& reader);

    StageKind Stage() const override { return StageKind::Body; }
    void MutateCameraState(CameraState& state, const VirtualCamera& camera, float deltaTime) override;

    Vector3 FollowOffset() const { return followOffset_; }
    void SetFollowOffset(Vector3 offset) { followOffset_ = offset; }
    /// Offset and picture turn with the target's heading; otherwise world axes are used.
    bool BindToTargetHeading() const { return bindToTargetHeading_; }
    void SetBindToTargetHeading(bool bind) { bindToTargetHeading_ = bind; }
    /// The point the picture centres on, from the target in its heading frame (or world):
    /// behind the target frames a towed load too.
    Vector3 LookAtOffset() const { return lookAtOffset_; }
    void SetLookAtOffset(Vector3 offset) { lookAtOffset_ = offset; }
    Vector3 Damping() const { return damping_; }
    void SetDamping(Vector3 seconds) { damping_ = seconds; }

private:
    Vector3 followOffset_{0, 25, 0};  ///< metres, heading frame (or world)
    Vector3 lookAtOffset_{0, 0, 0};   ///< metres, heading frame (or world)
    bool bindToTargetHeading_ = true;
    Vector3 damping_{0.5f, 0.5f, 0.5f};  ///< seconds per axis of the frame
    Vector3 previousPosition_;
    Quaternion previousHeading_;
    bool hasPrevious_ = false;
};

}  // namespace hitch::platform
