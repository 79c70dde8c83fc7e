#pragma once
#include "platform/assets/Asset.h"
#include "platform/math/AnimationCurve.h"

namespace hitch {

/// Friction and wheel-spin tuning shared by the truck's and the trailer's wheels.
class WheelSetting final : public platform::SettingsAsset {
public:
    struct CarWheelFrictionParameter {
        float maxForwardBrakeForce = 5000;               ///< N per wheel at curve value 1
        float maxForwardBrakeForceCorrespondSpeed = 30;  ///< m/s at which the brake curve ends
        /// Brake factor against rolling speed ÷ maxForwardBrakeForceCorrespondSpeed.
        platform::AnimationCurve forwardBrakeForceCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
        float maxSideFriction = 5000;               ///< N per wheel at curve value 1
        float maxSideFrictionCorrespondSpeed = 10;  ///< m/s at which the side curve ends
        /// Grip factor against sideways speed ÷ maxSideFrictionCorrespondSpeed.
        platform::AnimationCurve sideFrictionForceCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
        float fixedPositionMaxSpeed = 0.03f;  ///< m/s at or below which the body is pinned

        float MAXForwardBrakeForce() const { return maxForwardBrakeForce; }
        float MAXForwardBrakeForceCorrespondSpeed() const { return maxForwardBrakeForceCorrespondSpeed; }
        const platform::AnimationCurve& ForwardBrakeForceCurve() const { return forwardBrakeForceCurve; }
        float MAXSideFriction() const { return maxSideFriction; }
        float MAXSideFrictionCorrespondSpeed() const { return maxSideFrictionCorrespondSpeed; }
        const platform::AnimationCurve& SideFrictionForceCurve() const { return sideFrictionForceCurve; }
        float FixedPositionMaxSpeed() const { return fixedPositionMaxSpeed; }
        void Read(platform::FieldReader& reader);
    };

    /// Not the truck's record of the same name.
    struct CarWheelParameters {
        float maxWheelRotateSpeed = 1080;  ///< degrees per second of an airborne driven wheel's model

        float MAXWheelRotateSpeed() const { return maxWheelRotateSpeed; }
        void Read(platform::FieldReader& reader);
    };

    CarWheelFrictionParameter wheelFrictionParameter;
    CarWheelParameters wheelParameters;

    const CarWheelFrictionParameter& WheelFrictionParameter() const { return wheelFrictionParameter; }
    const CarWheelParameters& WheelParameters() const { return wheelParameters; }

    void Read(platform::FieldReader& reader) override;
};

}  // namespace hitch
