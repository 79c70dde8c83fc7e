#pragma once
#include "platform/vcam/VirtualCameraStage.h"

namespace hitch::platform {

class FieldReader;

/// Aim stage that turns the camera to put the look-at target plus a tracked-object offset (in
/// the target's frame) at the centre of the picture, keeping the horizon level. Damping works
/// on the camera's yaw (horizontal) and pitch (vertical).
class Composer final : public VirtualCameraStage {
public:
    static void Read(Composer& component, FieldReader& reader);

    StageKind Stage() const override { return StageKind::Aim; }
    void MutateCameraState(CameraState& state, const VirtualCamera& camera, float deltaTime) override;

    Vector3 TrackedObjectOffset() const { return trackedObjectOffset_; }
    void SetTrackedObjectOffset(Vector3 offset) { trackedObjectOffset_ = offset; }
    float HorizontalDamping() const { return horizontalDamping_; }
    void SetHorizontalDamping(float seconds) { horizontalDamping_ = seconds; }
    float VerticalDamping() const { return verticalDamping_; }
    void SetVerticalDamping(float seconds) { verticalDamping_ = seconds; }

private:
    Vector3 trackedObjectOffset_;     ///< metres, look-at target's frame
    float horizontalDamping_ = 0.5f;  ///< seconds
    float verticalDamping_ = 0.5f;    ///< seconds
    float previousYaw_ = 0;           ///< degrees
    float previousPitch_ = 0;         ///< degrees, positive looks down
    bool hasPrevious_ = false;
};

}  // namespace hitch::platform
