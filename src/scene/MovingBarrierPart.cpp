/*
 * Drives one barrier part either through its kinematic body or directly through its transform, and
 * routes its contacts to a callback. Bind must come first; the Move methods then choose the route
 * on each call, while the Place methods write both poses.
 */
#include "scene/MovingBarrierPart.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/OnCollisionEnterEventDispatcher.h"

namespace hitch {

using namespace platform;

void MovingBarrierPart::Bind(Transform* part, const ContactCallback& onContact) {
    // Runs while part_ still names the old part, so the callback is removed from that part's
    // dispatcher.
    Unbind();
    part_ = Ref<Transform>(part);
    body_ = Ref<Rigidbody>(part ? part->GetGameObject()->GetComponent<Rigidbody>() : nullptr);
    if (!part) return;
    GameObject* go = part->GetGameObject();
    auto* dispatcher = go->GetComponent<OnCollisionEnterEventDispatcher>();
    if (!dispatcher) dispatcher = go->AddComponent<OnCollisionEnterEventDispatcher>();
    dispatcher->RegisterListener(onContact);
    onContact_ = onContact;
}

void MovingBarrierPart::Unbind() {
    Transform* part = part_.Get();
    if (part && onContact_)
        if (auto* dispatcher = part->GetGameObject()->GetComponent<OnCollisionEnterEventDispatcher>())
            dispatcher->UnRegisterListener(onContact_);
    // Only the callback is dropped: the part and body stay bound and can still be moved. A second
    // call finds no callback and does nothing.
    onContact_ = {};
}

bool MovingBarrierPart::Kinematic() const {
    const Rigidbody* body = body_.Get();
    // A body on an inactive object does not count, so its part is moved through the transform
    // instead.
    return body && body->IsKinematic() && body->GetGameObject()->ActiveInHierarchy();
}

void MovingBarrierPart::MovePosition(Vector3 position) {
    if (Kinematic())
        body_->MovePosition(position);
    else if (Transform* t = part_.Get())
        t->SetPosition(position);
}

void MovingBarrierPart::MoveRotation(Quaternion rotation) {
    if (Kinematic())
        body_->MoveRotation(rotation);
    else if (Transform* t = part_.Get())
        t->SetRotation(rotation);
}

void MovingBarrierPart::PlacePosition(Vector3 position) {
    // Setting both keeps the transform and the body in agreement without waiting for a physics
    // step.
    if (Transform* t = part_.Get()) t->SetPosition(position);
    if (Rigidbody* body = body_.Get()) body->SetPosition(position);
}

void MovingBarrierPart::PlaceRotation(Quaternion rotation) {
    if (Transform* t = part_.Get()) t->SetRotation(rotation);
    if (Rigidbody* body = body_.Get()) body->SetRotation(rotation);
}

}  // namespace hitch
