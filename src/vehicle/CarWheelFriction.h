#pragma once
#include <optional>

#include "data/WheelSetting.h"
#include "platform/math/Quaternion.h"
#include "runtime/SpecificLightweightComponent.h"
#include "vehicle/IWheelCar.h"

namespace hitch {

class CarEngine;

/// Makes the raycast wheels behave like tyres: side grip and a rolling brake at each contact,
/// cancels the downhill pull of gravity and pins a nearly stopped vehicle where it stands.
/// Serves the truck and the trailer alike.
class CarWheelFriction final : public SpecificInterfaceComponent<IWheelCar> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedFixedUpdate() const override { return true; }
    void OnComponentAttach() override;
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    /// Ground forward turned by the steering angle about the body's up.
    static platform::Vector3 RollingDirection(platform::Quaternion bodyRotation,
                                              platform::Vector3 groundNormal, float steerAngle);
    /// Side grip force for the velocity at the contact (zero without sideways speed).
    static platform::Vector3 SideFrictionForce(platform::Vector3 pointVelocity, platform::Vector3 lateral,
                                               const WheelSetting::CarWheelFrictionParameter& parameter,
                                               float compressionPercent);
    /// Rolling brake force (zero without rolling speed).
    static platform::Vector3 ForwardBrakeForce(platform::Vector3 pointVelocity, platform::Vector3 rolling,
                                               const WheelSetting::CarWheelFrictionParameter& parameter,
                                               float compressionPercent);

    const std::optional<platform::Vector3>& FixedPosition() const { return fixedPosition; }

private:
    void ApplyWheelFriction(const WheelInfo& info, float steerAngle, bool applyForwardFriction,
                            platform::Quaternion bodyRotation);
    void CancelSlopePull();
    const CarEngine* FindTruckEngine() const;

    const WheelSetting::CarWheelFrictionParameter* frictionParameter = nullptr;
    std::optional<platform::Vector3> fixedPosition;
};

}  // namespace hitch
