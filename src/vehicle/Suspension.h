#pragma once
#include <memory>

#include "data/WheelSuspensionSetting.h"
#include "platform/math/AnimationCurve.h"

namespace hitch {

/// Spring and damper state of one raycast wheel. The setting is shared by wheels; the state
/// is the wheel's own and lives as long as the wheel object (pooled vehicles keep it).
///
/// Known difference from a tyre model: the spring length is found from how far the ground
/// reaches into the wheel's circle, so the wheel never leaves the ground between steps, and
/// while airborne the spring extends with a recoil speed instead of a wheel mass.
class Suspension {
public:
    const std::shared_ptr<WheelSuspensionSetting>& SuspensionSetting() const { return suspensionSetting; }
    float SpringMaxLength() const { return suspensionSetting->SpringMaxLength(); }
    float SpringMaxForce() const { return suspensionSetting->SpringMaxForce(); }
    const platform::AnimationCurve& SpringForceCurve() const { return suspensionSetting->SpringForceCurve(); }
    float DamperBumpForce() const { return suspensionSetting->DamperBumpForce(); }
    float DamperReboundForce() const { return suspensionSetting->DamperReboundForce(); }
    const platform::AnimationCurve& DamperBumpForceCurve() const {
        return suspensionSetting->DamperBumpForceCurve();
    }
    const platform::AnimationCurve& DamperReboundForceCurve() const {
        return suspensionSetting->DamperReboundForceCurve();
    }

    /// Spring fully extended (a new wheel).
    void Reset();
    /// One step of the spring. `penetration` is how far the ground reaches past the wheel's
    /// bottom (used when grounded); returns the suspension force along the ground normal, N.
    float Step(bool grounded, float penetration, float skinLength, float deltaTime);

    std::shared_ptr<WheelSuspensionSetting> suspensionSetting;
    float springLength = 0;              ///< m
    float prevSpringLength = 0;          ///< m
    float springVelocity = 0;            ///< m/s, positive while extending
    float springCompressionPercent = 0;  ///< 0 extended … 1 fully compressed
    bool springBottomOut = false;
    bool springOverExtended = false;
    float springCurrentForce = 0;      ///< N
    float recoilSpeed = 0;             ///< m/s
    float currentSuspensionForce = 0;  ///< N
    float damperCurrentForce = 0;      ///< N
};

}  // namespace hitch
