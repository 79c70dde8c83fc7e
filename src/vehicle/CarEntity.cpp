/*
 * Loads the truck's references and settings from its template and prepares its body as the entity
 * is initialised and shown. Read fills the fields first, since OnInit and OnShow use the rigid
 * body without checking it. Showing and hiding also maintain one shared reference, through which
 * Shown finds the current truck.
 */
#include "vehicle/CarEntity.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vcam/ImpulseSource.h"

namespace hitch {

void CarEntity::Read(CarEntity& car, platform::FieldReader& reader) {
    reader.ReadRef("rigidbody", car.rigidbody);
    reader.Read("centerOfMassOffset", car.centerOfMassOffset);
    platform::ReadAssetReference(reader, "carSetting", car.carSetting);
    platform::ReadAssetReference(reader, "wheelSetting", car.wheelSetting);
    WheelInfo::ReadList(reader, "allWheelInfos", car.allWheelInfos);
    reader.ReadRef("jointAnchor", car.jointAnchor);
    reader.ReadRef("accurateAreaDetectTrigger", car.accurateAreaDetectTrigger);
    reader.ReadRef("cameraShakeSource", car.cameraShakeSource);
    reader.ReadRefList("fireworkFx", car.fireworkFx);
    reader.ReadRefList("engineSmokeFx", car.engineSmokeFx);
    // These three are required; the other references may stay empty, and their users check for
    // that.
    if (!car.rigidbody) reader.Fail("rigidbody", "the truck needs its rigid body");
    if (!car.carSetting) reader.Fail("carSetting", "the truck needs a TruckSetting");
    if (!car.wheelSetting) reader.Fail("wheelSetting", "the truck needs a WheelSetting");
}

void CarEntity::OnInit(const std::any& userData) {
    GameEntityLogic::OnInit(userData);
    // Adds to the current centre, so a second run would shift it again: an offset of -0.5 would
    // become -1.
    rigidbody->SetCenterOfMass(rigidbody->CenterOfMass() + centerOfMassOffset);
}

namespace {
platform::Ref<CarEntity>& ShownTruck() {
    static platform::Ref<CarEntity> shown;
    return shown;
}
}  // namespace

CarEntity* CarEntity::Shown() {
    return ShownTruck().Get();
}

void CarEntity::OnShow(const std::any& userData) {
    GameEntityLogic::OnShow(userData);
    // The body starts at rest and stays so until something wakes it.
    rigidbody->Sleep();
    ShownTruck() = platform::Ref<CarEntity>(this);
}

void CarEntity::OnHide(bool isShutdown, const std::any& userData) {
    GameEntityLogic::OnHide(isShutdown, userData);
    // If another truck has been shown in the meantime, hiding this one must not clear that truck's
    // entry.
    if (ShownTruck().Get() == this) ShownTruck() = platform::Ref<CarEntity>();
}

}  // namespace hitch
