/*
 * Keeps a list of enabled animators and turns each one's root velocity into a movement and a turn
 * per frame. UpdateAll walks the list and Evaluate stores the deltas before offering them to the
 * listeners on the same object. The transform moves only when no listener was found and root
 * motion is switched on.
 */
#include "platform/physics/Animator.h"

#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeName.h"
#include "platform/physics/PhysicsWorld.h"

namespace hitch::platform {

namespace {
std::vector<Animator*>& Active() {
    static std::vector<Animator*> animators;
    return animators;
}
}  // namespace

void Animator::OnEnable() {
    PhysicsWorld::Get();  // makes sure the loop hooks (the animation update among them) exist
    // The list size is the slot that push_back fills next, so it must be read before the push.
    registryIndex_ = static_cast<int>(Active().size());
    Active().push_back(this);
}

void Animator::OnDisable() {
    auto& list = Active();
    if (registryIndex_ < 0) return;
    // Removes in constant time by moving the last entry into the gap, so list order is not kept.
    // The index is reset last because, when this is the last entry, the line before writes to this
    // same object.
    list[registryIndex_] = list.back();
    list[registryIndex_]->registryIndex_ = registryIndex_;
    list.pop_back();
    registryIndex_ = -1;
}

void Animator::UpdateAll(float deltaTime, float unscaledDeltaTime) {
    auto& list = Active();
    // Index loop: a listener may enable or disable animators.
    for (size_t i = 0; i < list.size(); ++i) {
        Animator* a = list[i];
        if (a->IsDestroyed() || !a->IsActiveAndEnabled()) continue;
        a->Evaluate(a->updateMode_ == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
    }
}

void Animator::Evaluate(float deltaTime) {
    Transform* t = GetTransform();
    float dt = deltaTime * speed_;
    // At speed 2, a local velocity of (0, 0, 3) and a frame of 0.02 s give 0.12 along the object's
    // forward direction.
    deltaPosition_ = t->TransformDirection(rootVelocity_ * dt);
    deltaRotation_ = Quaternion::Euler(rootAngularVelocity_ * dt);
    bool handled = false;
    GameObject* go = GetGameObject();
    const size_t count = go->Components().size();  // components added by a listener wait for next frame
    for (size_t i = 0; i < count && i < go->Components().size(); ++i) {
        Component* c = go->Components()[i].get();
        if (c->IsDestroyed()) continue;
        auto* listener = dynamic_cast<AnimatorListener*>(c);
        if (!listener) continue;
        // Set before the call, so a listener that throws still counts as having taken over the
        // motion.
        handled = true;
        try {
            listener->OnAnimatorMove(this);
        } catch (const std::exception& e) {
            Debug::LogException(e, DemangledName(typeid(*c)) + ".OnAnimatorMove on '" + go->Name() + "'");
        }
        // A listener may have destroyed this animator, and then neither further listeners nor the
        // transform may be touched.
        if (IsDestroyed()) return;
    }
    // The turn is multiplied on the right, so it acts about the object's own axes.
    if (!handled && applyRootMotion_)
        t->SetPositionAndRotation(t->Position() + deltaPosition_, t->Rotation() * deltaRotation_);
}

}  // namespace hitch::platform
