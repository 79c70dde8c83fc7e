/*
 * Records the truck's position and right axis on attach, then corrects the body against them in
 * every physics step. Height and pitch are left to the simulation.
 */
#include "vehicle/CarFixedBeforeStart.h"

#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/UniqueIdGenerator.h"
#include "vehicle/CarEntity.h"

namespace hitch {

using platform::Quaternion;
using platform::Vector3;

int CarFixedBeforeStart::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarFixedBeforeStart::OnComponentAttach() {
    SpecificLightweightComponent<CarEntity>::OnComponentAttach();
    platform::Rigidbody* body = OwnerTyped()->Rigidbody();
    fixedPosition = body->Position();
    fixedRight = body->Rotation() * Vector3::right();
}

void CarFixedBeforeStart::OnFixedUpdate(float, float) {
    platform::Rigidbody* body = OwnerTyped()->Rigidbody();
    const Vector3 v = body->Velocity();
    // Only the vertical speed survives, so the springs can still settle.
    body->SetVelocity({0, v.y, 0});
    const Vector3 p = body->Position();
    body->SetPosition({fixedPosition.x, p.y, fixedPosition.z});
    // Removing the part along the recorded right axis undoes any turn but keeps the pitch;
    // rebuilding the rotation with world up removes the roll.
    const Vector3 forward = Vector3::ProjectOnPlane(body->Rotation() * Vector3::forward(), fixedRight);
    body->SetRotation(Quaternion::LookRotation(forward, Vector3::up()));
}

}  // namespace hitch
