#include "camera/CameraTargetUpdaterRaceNormal.h"

#include "platform/physics/Rigidbody.h"
#include "vehicle/CarEntity.h"
#include "vehicle/LevelVehicles.h"
#include "vehicle/TrailerEntity.h"

namespace hitch {

using namespace platform;

void CameraTargetUpdaterRaceNormal::LevelPose(Vector3 position, Quaternion rotation, Vector3& outPosition,
                                              Quaternion& outRotation) {
    outPosition = position;
    const Vector3 flat = Vector3::ProjectOnPlane(rotation * Vector3::forward(), Vector3::up());
    outRotation = Quaternion::LookRotation(flat, Vector3::up());
}

void CameraTargetUpdaterRaceNormal::OnFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    CameraTargetUpdater::OnFixedUpdate(elapseSeconds, realElapseSeconds);
    CarEntity* truck = LevelVehicles::Truck();
    Transform* t = target.Get();
    if (!LevelVehicles::Trailer() || !truck || !t) return;
    Rigidbody* body = truck->Rigidbody();
    Vector3 p;
    Quaternion q;
    LevelPose(body->Position(), body->Rotation(), p, q);
    t->SetPositionAndRotation(p, q);
}

void CameraTargetUpdaterRaceNormal::OnLateUpdate(float, float) {
    CarEntity* truck = LevelVehicles::Truck();
    Transform* t = target.Get();
    if (!LevelVehicles::Trailer() || !truck || !t) return;
    const Transform* truckTransform = truck->GetTransform();
    Vector3 p;
    Quaternion q;
    LevelPose(truckTransform->Position(), truckTransform->Rotation(), p, q);
    t->SetPositionAndRotation(p, q);
}

}  // namespace hitch
