#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "data/WheelSetting.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "runtime/SpecificLightweightComponent.h"
#include "vehicle/IWheelCar.h"

namespace hitch::platform {
class Transform;
}

namespace hitch {

/// Spins and steers the visible wheel models: a grounded wheel turns by the distance its
/// contact travelled (backwards when it rolls backwards), an airborne driven wheel spins at a
/// fixed rate while the engine works.
class CarWheelRotate final : public SpecificInterfaceComponent<IWheelCar> {
public:
    /// One wheel's model.
    class WheelRotator {
    public:
        WheelRotator(const WheelController* wheelController, platform::Transform* wheelView,
                     const WheelSetting::CarWheelParameters* wheelParameters,
                     std::function<float()> getSteerAngle);
        void OnUpdate(float elapseSeconds, bool engineWorking);
        float RotateAngle() const { return rotateAngle; }

    private:
        const WheelController* wheelController;
        platform::Transform* wheelView;
        const WheelSetting::CarWheelParameters* wheelParameters;
        std::function<float()> getSteerAngle;
        float perimeter;        ///< m
        float rotateAngle = 0;  ///< degrees, unbounded
        std::optional<platform::Vector3> lastGroundPosition;
        /// The steer turn of the last step, kept while the angle stays the same to the bit (a
        /// rear wheel's never changes): it costs a sine and a cosine.
        uint32_t steerAngleBits = 0;
        platform::Quaternion steer;
        bool steerTaken = false;
    };

    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedFixedUpdate() const override { return true; }
    void OnComponentAttach() override;
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
    const std::vector<WheelRotator>& Rotators() const { return rotators; }

private:
    std::vector<WheelRotator> rotators;
};

}  // namespace hitch
