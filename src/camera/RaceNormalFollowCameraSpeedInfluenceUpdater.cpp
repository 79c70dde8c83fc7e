/*
 * Reduces the truck's speed to one stored factor per update, which sibling components read in
 * their late update. The speed is placed within a configured range, clamped and passed through a
 * curve.
 */
#include "camera/RaceNormalFollowCameraSpeedInfluenceUpdater.h"

#include "platform/math/Mathf.h"
#include "runtime/UniqueIdGenerator.h"
#include "util/GameLogicException.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarSpeedUpdater.h"
#include "vehicle/LevelVehicles.h"

namespace hitch {

int RaceNormalFollowCameraSpeedInfluenceUpdater::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

float RaceNormalFollowCameraSpeedInfluenceUpdater::Factor(
    const CameraSetting::RaceNormalCameraParameter& param, float speed) {
    const RangeFloat& range = param.TruckSpeedInfluenceRange();
    const float span = range.max - range.min;
    if (span <= 0) throw GameLogicException("车速影响范围配置有误");
    // For a range of 10 to 30, speed 15 reads the curve at 0.25; speeds outside the range read it
    // at 0 or 1.
    return param.TruckSpeedInfluenceCurve().Evaluate(platform::Mathf::Clamp01((speed - range.min) / span));
}

void RaceNormalFollowCameraSpeedInfluenceUpdater::OnUpdate(float, float) {
    // Stays 0 without a truck or its speed component, so no old factor lingers.
    float factor = 0;
    CarEntity* truck = LevelVehicles::Truck();
    if (truck) {
        if (auto* speed = truck->GetComponent<CarSpeedUpdater>(CarSpeedUpdater::ClassId()))
            factor = Factor(Param(), speed->Speed());
    }
    speedInfluenceFactor = factor;
}

}  // namespace hitch
