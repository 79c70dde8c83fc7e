#pragma once
#include "platform/assets/Asset.h"
#include "platform/math/AnimationCurve.h"

namespace hitch {

/// Spring and damper tuning shared by wheels.
class WheelSuspensionSetting final : public platform::SettingsAsset {
public:
    float springMaxLength = 0.5f;  ///< metres, fully extended
    float springMaxForce = 5000;   ///< N at curve value 1
    /// Spring factor against compression (0 extended … 1 fully compressed).
    platform::AnimationCurve springForceCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    float damperBumpForce = 4200;     ///< N while the spring shortens or stays
    float damperReboundForce = 4400;  ///< N while the spring lengthens (applied negative)
    /// Factors against the step's length change ÷ springMaxLength.
    platform::AnimationCurve damperBumpForceCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    platform::AnimationCurve damperReboundForceCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    float recoilMaxSpeed = 1;  ///< airborne extension acceleration per step
    float recoilDamp = 5;      ///< damping of the airborne extension speed

    float SpringMaxLength() const { return springMaxLength; }
    float SpringMaxForce() const { return springMaxForce; }
    const platform::AnimationCurve& SpringForceCurve() const { return springForceCurve; }
    float DamperBumpForce() const { return damperBumpForce; }
    float DamperReboundForce() const { return damperReboundForce; }
    const platform::AnimationCurve& DamperBumpForceCurve() const { return damperBumpForceCurve; }
    const platform::AnimationCurve& DamperReboundForceCurve() const { return damperReboundForceCurve; }
    float RecoilMaxSpeed() const { return recoilMaxSpeed; }
    float RecoilDamp() const { return recoilDamp; }

    void Read(platform::FieldReader& reader) override;
};

}  // namespace hitch
