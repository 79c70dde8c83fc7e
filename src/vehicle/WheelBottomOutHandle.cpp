/*
 * Takes the downward part out of the body's velocity while wheels are bottomed out. Each fixed
 * step gathers those wheels afresh from the flags their controllers last set, averages their
 * ground normals and corrects the body once for all of them.
 */
#include "vehicle/WheelBottomOutHandle.h"

#include "platform/physics/Rigidbody.h"
#include "runtime/UniqueIdGenerator.h"
#include "vehicle/WheelController.h"

namespace hitch {

using platform::Vector3;

int WheelBottomOutHandle::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void WheelBottomOutHandle::OnComponentAttach() {
    SpecificInterfaceComponent<IWheelCar>::OnComponentAttach();
    // Room for every wheel up front, so the fixed steps need not allocate.
    bottomOutWheels.reserve(OwnerTyped()->AllWheelInfos().size());
}

Vector3 WheelBottomOutHandle::GuardVelocity(Vector3 velocity, Vector3 normal) {
    // With velocity (3, -2, 0) and normal (0, 1, 0) the dot product is -2, so (3, 0, 0) is left.
    if (Vector3::Dot(velocity, normal) < 0) return Vector3::ProjectOnPlane(velocity, normal);
    return velocity;
}

void WheelBottomOutHandle::OnFixedUpdate(float, float) {
    IWheelCar* car = OwnerTyped();
    bottomOutWheels.clear();
    for (const WheelInfo& info : car->AllWheelInfos())
        if (info.controller && info.controller->IsBottomOut()) bottomOutWheels.push_back(info.controller);
    if (bottomOutWheels.empty()) return;
    Vector3 sum;
    for (const WheelController* wheel : bottomOutWheels) sum += wheel->GroundNormal();
    // Only the direction matters, so the sum is normalised without dividing by the number of
    // wheels.
    const Vector3 n = sum.normalized();
    platform::Rigidbody* body = car->Rigidbody();
    const Vector3 v = body->Velocity();
    if (Vector3::Dot(v, n) < 0) body->SetVelocity(GuardVelocity(v, n));
}

}  // namespace hitch
