#pragma once
#include "camera/CameraTargetUpdater.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hitch {

/// Puts the camera target on the truck, level: the truck's position and yaw, no pitch or roll.
///
/// The rule runs every physics step on the simulated pose. Frames are drawn between steps, so
/// the late update places the target once more by the same rule from the truck's rendered
/// (interpolated) pose: the cameras then see the truck move smoothly at any frame rate.
class CameraTargetUpdaterRaceNormal final : public CameraTargetUpdater {
public:
    bool NeedLateUpdate() const override { return true; }
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override;

    /// The level pose for a truck at `position` with `rotation`.
    static void LevelPose(platform::Vector3 position, platform::Quaternion rotation,
                          platform::Vector3& outPosition, platform::Quaternion& outRotation);
};

}  // namespace hitch
