/*
 * Holds the trailer to the heading it had at attach. Attaching stores the body's right axis; each
 * fixed step then rebuilds the rotation from the current forward axis.
 */
#include "vehicle/TrailerFixedBeforeStart.h"

#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/UniqueIdGenerator.h"
#include "vehicle/TrailerEntity.h"

namespace hitch {

using platform::Quaternion;
using platform::Vector3;

int TrailerFixedBeforeStart::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void TrailerFixedBeforeStart::OnComponentAttach() {
    SpecificLightweightComponent<TrailerEntity>::OnComponentAttach();
    fixedRight = OwnerTyped()->Rigidbody()->Rotation() * Vector3::right();
}

void TrailerFixedBeforeStart::OnFixedUpdate(float, float) {
    platform::Rigidbody* body = OwnerTyped()->Rigidbody();
    // Removing the part along the stored right axis undoes any yaw but keeps pitch; world up in
    // the next line takes out roll.
    const Vector3 forward = Vector3::ProjectOnPlane(body->Rotation() * Vector3::forward(), fixedRight);
    body->SetRotation(Quaternion::LookRotation(forward, Vector3::up()));
}

}  // namespace hitch
