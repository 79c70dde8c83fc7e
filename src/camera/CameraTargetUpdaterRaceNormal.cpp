/*
 * Places the camera target from the two vehicles, in each physics step from their bodies and again
 * in the late update from their transforms. Both passes go through LevelPose, which takes the
 * heading from the truck alone. If either vehicle or the target is missing, the pass does nothing
 * and the target keeps its last pose.
 */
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
    // Flattening the forward vector drops pitch and roll but keeps the heading: with y up, (0.6,
    // 0.8, 0) becomes (0.6, 0, 0), which still looks along x.
    const Vector3 flat = Vector3::ProjectOnPlane(rotation * Vector3::forward(), Vector3::up());
    outRotation = Quaternion::LookRotation(flat, Vector3::up());
}

void CameraTargetUpdaterRaceNormal::OnFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    CameraTargetUpdater::OnFixedUpdate(elapseSeconds, realElapseSeconds);
    CarEntity* truck = LevelVehicles::Truck();
    Transform* t = target.Get();
    TrailerEntity* trailer = LevelVehicles::Trailer();
    if (!trailer || !truck || !t) return;
    Rigidbody* body = truck->Rigidbody();
    Rigidbody* towed = trailer->Rigidbody();
    Vector3 p;
    Quaternion q;
    // A trailer without a body leaves the target at the truck; with one, bodies at x = 0 and x =
    // 10 put it at x = 5.
    LevelPose(towed ? Vector3::Lerp(body->Position(), towed->Position(), 0.5f) : body->Position(),
              body->Rotation(), p, q);
    t->SetPositionAndRotation(p, q);
}

void CameraTargetUpdaterRaceNormal::OnLateUpdate(float, float) {
    CarEntity* truck = LevelVehicles::Truck();
    Transform* t = target.Get();
    TrailerEntity* trailer = LevelVehicles::Trailer();
    if (!trailer || !truck || !t) return;
    const Transform* truckTransform = truck->GetTransform();
    const Transform* trailerTransform = trailer->GetTransform();
    Vector3 p;
    Quaternion q;
    LevelPose(Vector3::Lerp(truckTransform->Position(), trailerTransform->Position(), 0.5f),
              truckTransform->Rotation(), p, q);
    t->SetPositionAndRotation(p, q);
}

}  // namespace hitch
