#pragma once
#include "runtime/SpecificLightweightComponent.h"
#include "vehicle/IWheelCar.h"

namespace hitch {

/// Keeps each visible wheel model at the end of its spring, after all frame updates.
class WheelSuspensionViewSync final : public SpecificInterfaceComponent<IWheelCar> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedLateUpdate() const override { return true; }
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace hitch
