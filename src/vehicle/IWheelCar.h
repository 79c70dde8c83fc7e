#pragma once
#include <memory>
#include <vector>

#include "vehicle/WheelInfo.h"

namespace hitch::platform {
class Rigidbody;
}

namespace hitch {

class WheelSetting;

/// What the truck and the trailer share, so that the wheel components are written once.
class IWheelCar {
public:
    virtual ~IWheelCar() = default;
    virtual const std::vector<WheelInfo>& AllWheelInfos() const = 0;
    virtual platform::Rigidbody* Rigidbody() const = 0;
    virtual const hitch::WheelSetting* WheelSetting() const = 0;
};

}  // namespace hitch
