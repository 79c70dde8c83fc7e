/*
 * Loads the trailer's parts from its template and ties its body to the entity's life. Read fills
 * the fields and reports a missing body or wheel setting; OnInit then shifts the centre of mass,
 * OnShow puts the body to rest and OnHide uncouples it.
 */
#include "vehicle/TrailerEntity.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/core/FieldReader.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"

namespace hitch {

void TrailerEntity::Read(TrailerEntity& trailer, platform::FieldReader& reader) {
    reader.ReadRef("rigidbody", trailer.rigidbody);
    reader.Read("centerOfMassOffset", trailer.centerOfMassOffset);
    platform::ReadAssetReference(reader, "wheelSetting", trailer.wheelSetting);
    WheelInfo::ReadList(reader, "allWheelInfos", trailer.allWheelInfos);
    reader.ReadRef("jointAnchor", trailer.jointAnchor);
    if (!trailer.rigidbody) reader.Fail("rigidbody", "the trailer needs its rigid body");
    if (!trailer.wheelSetting) reader.Fail("wheelSetting", "the trailer needs a WheelSetting");
}

platform::ConfigurableJoint* TrailerEntity::Joint() const {
    return GetGameObject()->GetComponent<platform::ConfigurableJoint>();
}

void TrailerEntity::OnInit(const std::any& userData) {
    GameEntityLogic::OnInit(userData);
    // The offset is added to the current centre, so running this twice on one body would shift it
    // twice.
    rigidbody->SetCenterOfMass(rigidbody->CenterOfMass() + centerOfMassOffset);
}

void TrailerEntity::OnShow(const std::any& userData) {
    GameEntityLogic::OnShow(userData);
    // The body rests until something wakes it, such as a contact or a force.
    rigidbody->Sleep();
}

void TrailerEntity::OnHide(bool isShutdown, const std::any& userData) {
    GameEntityLogic::OnHide(isShutdown, userData);
    // Clearing the connected body keeps a hidden trailer from holding on to the truck.
    if (platform::ConfigurableJoint* joint = Joint()) joint->SetConnectedBody(nullptr);
}

}  // namespace hitch
