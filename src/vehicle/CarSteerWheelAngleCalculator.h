#pragma once
#include "platform/math/Vector3.h"
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

class CarEntity;
class WheelController;

/// Turns the normalised steering input into one angle per front wheel, each wheel's axle
/// pointing at a common turning centre (Ackermann-like), so the inner wheel turns further.
class CarSteerWheelAngleCalculator final : public SpecificLightweightComponent<CarEntity> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    int Priority() const override;
    bool NeedFixedUpdate() const override { return true; }
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    float FrontLeftSteerAngle() const { return frontLeftSteerAngle; }
    float FrontRightSteerAngle() const { return frontRightSteerAngle; }

    /// Angle in degrees that turns the wheel's axle toward the turning centre.
    static float CalculateWheelSteerAngle(const WheelController& wheelController,
                                          platform::Vector3 steerCircleCenterPoint,
                                          platform::Vector3 currentUp, platform::Vector3 currentRight);
    static float CalculateWheelSteerAngle(platform::Vector3 wheelPosition,
                                          platform::Vector3 steerCircleCenterPoint,
                                          platform::Vector3 currentUp, platform::Vector3 currentRight);
    /// Turning centre for steering angle theta (degrees) from the front-axle midpoint.
    static platform::Vector3 SteerCircleCenter(platform::Vector3 axleMid, float theta, float steerRadius,
                                               platform::Vector3 currentUp, platform::Vector3 currentRight);

private:
    float frontLeftSteerAngle = 0;   ///< degrees
    float frontRightSteerAngle = 0;  ///< degrees
};

}  // namespace hitch
