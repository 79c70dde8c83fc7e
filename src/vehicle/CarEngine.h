#pragma once
#include "data/TruckSetting.h"
#include "platform/math/Vector3.h"
#include "runtime/SpecificLightweightComponent.h"
#include "runtime/events/CarControlType.h"

namespace hitch {

class CarEntity;
class WheelController;

/// Pushes every grounded wheel of the truck along its rolling direction while the player
/// drives forward or in reverse. Power ramps up over a set time; the force fades with speed
/// along the engine curve, forwards and backwards alike.
class CarEngine final : public SpecificLightweightComponent<CarEntity> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedFixedUpdate() const override { return true; }
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    bool IsWorking() const { return isWorking; }
    float EnginePowerPercent() const { return enginePowerPercent; }

    /// The power ramp: reset by any control but Drive and Reverse.
    static float NextPowerPercent(float current, hitch::CarControlType control, float elapseSeconds,
                                  float reachMaxDuration);
    /// Pushes one wheel (nothing when it is airborne).
    void WheelDriven(const WheelController& wheelController, float steerAngle, bool isReverse);

private:
    const TruckSetting::CarEngineParameter* engineParameter = nullptr;
    bool isWorking = false;
    float enginePowerPercent = 0;  ///< 0 … 1
};

}  // namespace hitch
