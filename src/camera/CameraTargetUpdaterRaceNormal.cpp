#include "camera/CameraTargetUpdaterRaceNormal.h"

#include "flow/LevelCarSystem.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarEntity.h"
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
    LevelCarSystem* cars = LevelCarSystem::Current();
    Transform* t = target.Get();
    if (!cars || !cars->TrailerEntity() || !cars->CarEntity() || !t) return;
    Rigidbody* body = cars->CarEntity()->Rigidbody();
    Vector3 p;
    Quaternion q;
    LevelPose(body->Position(), body->Rotation(), p, q);
    t->SetPositionAndRotation(p, q);
}

void CameraTargetUpdaterRaceNormal::OnLateUpdate(float, float) {
    LevelCarSystem* cars = LevelCarSystem::Current();
    Transform* t = target.Get();
    if (!cars || !cars->TrailerEntity() || !cars->CarEntity() || !t) return;
    const Transform* truck = cars->CarEntity()->GetTransform();
    Vector3 p;
    Quaternion q;
    LevelPose(truck->Position(), truck->Rotation(), p, q);
    t->SetPositionAndRotation(p, q);
}

}  // namespace hitch
