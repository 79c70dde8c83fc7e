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
    Rigidbody* towed = cars->TrailerEntity()->Rigidbody();
    Vector3 p;
    Quaternion q;
    LevelPose(towed ? Vector3::Lerp(body->Position(), towed->Position(), 0.5f) : body->Position(), body->Rotation(), p,
              q);
    t->SetPositionAndRotation(p, q);
}

void CameraTargetUpdaterRaceNormal::OnLateUpdate(float, float) {
    LevelCarSystem* cars = LevelCarSystem::Current();
    Transform* t = target.Get();
    if (!cars || !cars->TrailerEntity() || !cars->CarEntity() || !t) return;
    const Transform* truck = cars->CarEntity()->GetTransform();
    const Transform* trailer = cars->TrailerEntity()->GetTransform();
    Vector3 p;
    Quaternion q;
    LevelPose(Vector3::Lerp(truck->Position(), trailer->Position(), 0.5f), truck->Rotation(), p, q);
    t->SetPositionAndRotation(p, q);
}

}  // namespace hitch
