#pragma once
#include <memory>
#include <vector>

#include "data/TruckSetting.h"
#include "data/WheelSetting.h"
#include "platform/math/Vector3.h"
#include "runtime/GameEntityLogic.h"
#include "vehicle/IWheelCar.h"

namespace hitch::platform {
class ImpulseSource;
class FieldReader;
class ParticleSystem;
class Rigidbody;
class SphereCollider;
class Transform;
}  // namespace hitch::platform

namespace hitch {

/// The truck's entity logic: holds the engine objects of its template (body, wheels, hitch,
/// trigger sphere, camera-shake source, effects) and the two settings, shifts the centre of
/// mass once, and hands everything to its lightweight components, which do the driving.
class CarEntity : public GameEntityLogic, public IWheelCar {
public:
    platform::Rigidbody* Rigidbody() const override { return rigidbody; }
    platform::Vector3 CenterOfMassOffset() const { return centerOfMassOffset; }
    const TruckSetting* CarSetting() const { return carSetting.get(); }
    const hitch::WheelSetting* WheelSetting() const override { return wheelSetting.get(); }
    const std::vector<WheelInfo>& AllWheelInfos() const override { return allWheelInfos; }
    platform::Transform* JointAnchor() const { return jointAnchor; }
    platform::SphereCollider* AccurateAreaDetectTrigger() const { return accurateAreaDetectTrigger; }
    platform::ImpulseSource* CameraShakeSource() const { return cameraShakeSource; }
    const std::vector<platform::ParticleSystem*>& FireworkFx() const { return fireworkFx; }
    const std::vector<platform::ParticleSystem*>& EngineSmokeFx() const { return engineSmokeFx; }

    /// The truck shown for the level (null between levels): whose settings the level's UI reads.
    static CarEntity* Shown();

    /// Reads the template's fields (the component registry's reader).
    static void Read(CarEntity& car, platform::FieldReader& reader);

    platform::Rigidbody* rigidbody = nullptr;
    platform::Vector3 centerOfMassOffset;  ///< m, body-local, added once at initialisation
    std::shared_ptr<TruckSetting> carSetting;
    std::shared_ptr<hitch::WheelSetting> wheelSetting;
    std::vector<WheelInfo> allWheelInfos;
    platform::Transform* jointAnchor = nullptr;
    platform::SphereCollider* accurateAreaDetectTrigger = nullptr;
    platform::ImpulseSource* cameraShakeSource = nullptr;
    std::vector<platform::ParticleSystem*> fireworkFx;
    std::vector<platform::ParticleSystem*> engineSmokeFx;

public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
};

}  // namespace hitch
