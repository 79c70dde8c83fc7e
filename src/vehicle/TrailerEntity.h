#pragma once
#include <memory>
#include <vector>

#include "data/WheelSetting.h"
#include "platform/math/Vector3.h"
#include "runtime/GameEntityLogic.h"
#include "vehicle/IWheelCar.h"

namespace hitch::platform {
class ConfigurableJoint;
class FieldReader;
class Rigidbody;
class Transform;
}  // namespace hitch::platform

namespace hitch {

/// The trailer's entity logic: body, wheels and hitch of its template; its object also
/// carries the configurable joint that couples it to the truck, cleared when it is hidden.
class TrailerEntity : public GameEntityLogic, public IWheelCar {
public:
    platform::Rigidbody* Rigidbody() const override { return rigidbody; }
    platform::Vector3 CenterOfMassOffset() const { return centerOfMassOffset; }
    const hitch::WheelSetting* WheelSetting() const override { return wheelSetting.get(); }
    const std::vector<WheelInfo>& AllWheelInfos() const override { return allWheelInfos; }
    platform::Transform* JointAnchor() const { return jointAnchor; }
    /// The joint on the trailer's object that couples it to the truck.
    platform::ConfigurableJoint* Joint() const;

    static void Read(TrailerEntity& trailer, platform::FieldReader& reader);

    platform::Rigidbody* rigidbody = nullptr;
    platform::Vector3 centerOfMassOffset;  ///< m, body-local
    std::shared_ptr<hitch::WheelSetting> wheelSetting;
    std::vector<WheelInfo> allWheelInfos;
    platform::Transform* jointAnchor = nullptr;

public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
};

}  // namespace hitch
