#pragma once
#include "platform/assets/Asset.h"
#include "platform/math/AnimationCurve.h"

namespace hitch {

/// Engine, steering and collision tuning of the truck (a settings asset referenced by the
/// truck's template). The behaviour that uses it lives with the vehicle.
class TruckSetting final : public platform::SettingsAsset {
public:
    struct CarEngineParameter {
        float maxForwardSpeed = 10;             ///< m/s at which the force curve reaches its end
        float engineMaxForce = 1000;            ///< N per grounded wheel at full power, curve value 1
        float engineForceReachMaxDuration = 1;  ///< seconds to ramp power from 0 to 1
        /// Force factor against speed ÷ maxForwardSpeed.
        platform::AnimationCurve engineForceCurve = platform::AnimationCurve::Linear(0, 1, 1, 0);

        float MAXForwardSpeed() const { return maxForwardSpeed; }
        float EngineMaxForce() const { return engineMaxForce; }
        float EngineForceReachMaxDuration() const { return engineForceReachMaxDuration; }
        const platform::AnimationCurve& EngineForceCurve() const { return engineForceCurve; }
        void Read(platform::FieldReader& reader);
    };

    struct CarWheelParameters {
        float wheelMaxSteerAngle = 60;  ///< degrees of turn-centre rotation at full lock
        float steerRadius = 10;         ///< metres from the front-axle midpoint to the turning centre

        float WheelMaxSteerAngle() const { return wheelMaxSteerAngle; }
        float SteerRadius() const { return steerRadius; }
        void Read(platform::FieldReader& reader);
    };

    struct CarCollisionParameter {
        int initialHP = 3;                          ///< hit points at the start of a level
        float decreaseHealthMinCollisionSpeed = 2;  ///< m/s of relative contact speed that costs a point
        float collisionDamageInterval = 1;          ///< seconds after the start and each hit without damage

        int InitialHp() const { return initialHP; }
        float DecreaseHealthMinCollisionSpeed() const { return decreaseHealthMinCollisionSpeed; }
        float CollisionDamageInterval() const { return collisionDamageInterval; }
        void Read(platform::FieldReader& reader);
    };

    CarEngineParameter engineParameter;
    CarWheelParameters wheelParameters;
    CarCollisionParameter collisionParameter;

    const CarEngineParameter& EngineParameter() const { return engineParameter; }
    const CarWheelParameters& WheelParameters() const { return wheelParameters; }
    const CarCollisionParameter& CollisionParameter() const { return collisionParameter; }

    void Read(platform::FieldReader& reader) override;
};

}  // namespace hitch
