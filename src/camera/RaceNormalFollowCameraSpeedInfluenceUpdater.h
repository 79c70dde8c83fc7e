#pragma once
#include "camera/RaceNormalCameraControllerBase.h"

namespace hitch {

/// Maps the truck's speed through the influence range and curve to a factor (0..1 with the
/// default curve) that the offset, field-of-view and noise controllers scale by.
class RaceNormalFollowCameraSpeedInfluenceUpdater final : public RaceNormalCameraControllerBase {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedUpdate() const override { return true; }
    float SpeedInfluenceFactor() const { return speedInfluenceFactor; }

    /// Throws "车速影响范围配置有误" for a range with max ≤ min (once a truck exists).
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    static float Factor(const CameraSetting::RaceNormalCameraParameter& param, float speed);

private:
    float speedInfluenceFactor = 0;
};

}  // namespace hitch
