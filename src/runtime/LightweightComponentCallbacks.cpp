// The engine-callback registrations of LightweightComponent, kept apart from its core logic.
#include "platform/core/GameObject.h"
#include "platform/physics/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/AnimatorMoveEventDispatcher.h"
#include "runtime/LightweightComponent.h"
#include "runtime/OnCollisionEnterEventDispatcher.h"
#include "runtime/OnCollisionExitEventDispatcher.h"
#include "runtime/OnCollisionStayEventDispatcher.h"
#include "runtime/OnTriggerEnterEventDispatcher.h"
#include "runtime/OnTriggerExitEventDispatcher.h"
#include "runtime/OnTriggerStayEventDispatcher.h"

namespace hitch {

namespace {

// Finds the object's dispatcher of this type or adds one, then hands it the callback. Dispatcher
// is named by the caller, while Target and Callback are deduced, so the same body serves
// rigidbodies and animators.
template <class Dispatcher, class Target, class Callback>
void Register(Target* target, const Callback& callback) {
    if (!target || target->IsDestroyed()) return;
    platform::GameObject* go = target->GetGameObject();
    // The object is tested as well as the target, because a dispatcher may have to be added to it
    // below.
    if (!go || go->IsDestroyed()) return;
    Dispatcher* dispatcher = go->template GetComponent<Dispatcher>();
    // Only the first registration on an object gets here; later ones for the same dispatcher type
    // find the one already added and share it.
    if (!dispatcher) dispatcher = go->template AddComponent<Dispatcher>();
    dispatcher->RegisterListener(callback);
}

// The counterpart of Register, except that it never adds a dispatcher: when there is none, nothing
// was registered and the call does nothing.
template <class Dispatcher, class Target, class Callback>
void UnRegister(Target* target, const Callback& callback) {
    if (!target || target->IsDestroyed()) return;
    platform::GameObject* go = target->GetGameObject();
    if (!go) return;
    if (Dispatcher* dispatcher = go->template GetComponent<Dispatcher>())
        dispatcher->UnRegisterListener(callback);
}

}  // namespace

using platform::Animator;
using platform::Rigidbody;

// Neither the base OnComponentDetach() nor Clear() undoes a registration. A component that
// registers here has to call the matching UnRegister method itself, with the same target and
// callback, or the dispatcher still holds the callback after the component is detached.
void LightweightComponent::RegisterOnCollisionEnterEvent(Rigidbody* target,
                                                         const CollisionCallback& callback) {
    Register<OnCollisionEnterEventDispatcher>(target, callback);
}
void LightweightComponent::UnRegisterOnCollisionEnterEvent(Rigidbody* target,
                                                           const CollisionCallback& callback) {
    UnRegister<OnCollisionEnterEventDispatcher>(target, callback);
}
// Enter, stay and exit each have their own dispatcher type, so a component that wants all three
// registers three times and unregisters three times.
void LightweightComponent::RegisterOnCollisionStayEvent(Rigidbody* target,
                                                        const CollisionCallback& callback) {
    Register<OnCollisionStayEventDispatcher>(target, callback);
}
void LightweightComponent::UnRegisterOnCollisionStayEvent(Rigidbody* target,
                                                          const CollisionCallback& callback) {
    UnRegister<OnCollisionStayEventDispatcher>(target, callback);
}
void LightweightComponent::RegisterOnCollisionExitEvent(Rigidbody* target,
                                                        const CollisionCallback& callback) {
    Register<OnCollisionExitEventDispatcher>(target, callback);
}
void LightweightComponent::UnRegisterOnCollisionExitEvent(Rigidbody* target,
                                                          const CollisionCallback& callback) {
    UnRegister<OnCollisionExitEventDispatcher>(target, callback);
}
// Trigger callbacks receive the Collider, where the collision ones receive a Collision, hence the
// separate callback type.
void LightweightComponent::RegisterOnTriggerEnterEvent(Rigidbody* target, const TriggerCallback& callback) {
    Register<OnTriggerEnterEventDispatcher>(target, callback);
}
void LightweightComponent::UnRegisterOnTriggerEnterEvent(Rigidbody* target, const TriggerCallback& callback) {
    UnRegister<OnTriggerEnterEventDispatcher>(target, callback);
}
void LightweightComponent::RegisterOnTriggerStayEvent(Rigidbody* target, const TriggerCallback& callback) {
    Register<OnTriggerStayEventDispatcher>(target, callback);
}
void LightweightComponent::UnRegisterOnTriggerStayEvent(Rigidbody* target, const TriggerCallback& callback) {
    UnRegister<OnTriggerStayEventDispatcher>(target, callback);
}
void LightweightComponent::RegisterOnTriggerExitEvent(Rigidbody* target, const TriggerCallback& callback) {
    Register<OnTriggerExitEventDispatcher>(target, callback);
}
void LightweightComponent::UnRegisterOnTriggerExitEvent(Rigidbody* target, const TriggerCallback& callback) {
    UnRegister<OnTriggerExitEventDispatcher>(target, callback);
}
// The dispatcher goes on the animator's own object, which need not be the object that carries this
// component's owner.
void LightweightComponent::RegisterOnAnimatorMoveEvent(Animator* target, const AnimatorCallback& callback) {
    Register<AnimatorMoveEventDispatcher>(target, callback);
}
void LightweightComponent::UnRegisterOnAnimatorMoveEvent(Animator* target, const AnimatorCallback& callback) {
    UnRegister<AnimatorMoveEventDispatcher>(target, callback);
}

}  // namespace hitch
