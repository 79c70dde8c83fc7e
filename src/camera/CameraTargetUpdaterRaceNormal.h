#pragma once
#include "camera/CameraTargetUpdater.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hitch {

/// Puts the camera target in the middle of the rig, level: half way between truck and trailer,
/// with the truck's yaw and no pitch or roll, so a jack-knifed or reversing rig stays framed.
///
/// The rule runs every physics step on the simulated pose. Frames are drawn between steps, so
/// the late update places the target once more by the same rule from the truck's rendered
/// (interpolated) pose: the cameras then see the truck move smoothly at any frame rate.
class CameraTargetUpdaterRaceNormal final : public CameraTargetUpdater {
public:
    bool NeedLateUpdate() const override { return true; }
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override;

    /// The level pose for a rig centred at `position` whose truck turns by `rotation`.
    static void LevelPose(platform::Vector3 position, platform::Quaternion rotation,
                          platform::Vector3& outPosition, platform::Quaternion& outRotation);
};

}  // namespace hitch
