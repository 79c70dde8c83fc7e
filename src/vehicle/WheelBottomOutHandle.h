#pragma once
#include <vector>

#include "platform/math/Vector3.h"
#include "runtime/SpecificLightweightComponent.h"
#include "vehicle/IWheelCar.h"

namespace hitch {

/// Stops the body driving further into the ground while a spring has bottomed out: the part
/// of the velocity into the averaged ground normal of those wheels is removed.
class WheelBottomOutHandle final : public SpecificInterfaceComponent<IWheelCar> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedFixedUpdate() const override { return true; }
    void OnComponentAttach() override;
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    /// Velocity with its part into `normal` removed; unchanged when moving out of it.
    static platform::Vector3 GuardVelocity(platform::Vector3 velocity, platform::Vector3 normal);

private:
    std::vector<const WheelController*> bottomOutWheels;
};

}  // namespace hitch
