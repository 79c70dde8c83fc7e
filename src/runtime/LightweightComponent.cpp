/*
 * Gives lightweight components their default pass steps, their deleter and their calls into the
 * owning behaviour. Owner operations go through the virtual Owner(), so an override decides which
 * behaviour they reach, and each tests it for null because a component has no owner before
 * attachment or after unlinking. Detaching and freeing are separate: removal goes through the
 * owner, and the deleter runs once the owner's list lets go.
 */
#include "runtime/LightweightComponent.h"

#include "runtime/LightweightMonoBehaviour.h"

namespace hitch {

namespace lightweight_detail {

// Asks NeedUpdate() on every pass, so a component can switch its own update on and off while the
// behaviour is being run.
void VirtualUpdateStep(LightweightComponent* c, float elapseSeconds, float realElapseSeconds) {
    if (c->NeedUpdate()) c->OnUpdate(elapseSeconds, realElapseSeconds);
}
void VirtualLateUpdateStep(LightweightComponent* c, float elapseSeconds, float realElapseSeconds) {
    if (c->NeedLateUpdate()) c->OnLateUpdate(elapseSeconds, realElapseSeconds);
}
void VirtualFixedUpdateStep(LightweightComponent* c, float elapseSeconds, float realElapseSeconds) {
    if (c->NeedFixedUpdate()) c->OnFixedUpdate(elapseSeconds, realElapseSeconds);
}

}  // namespace lightweight_detail

void LightweightComponentDeleter::operator()(LightweightComponent* component) const {
    if (!component) return;
    // The flag has to be read while the component is still in use, because Clear() resets it.
    if (component->IsCreatedFromReferencePool())
        platform::ReferencePool::Release(component);
    else
        delete component;
}

platform::Transform* LightweightComponent::OwnerTransform() const {
    LightweightMonoBehaviour* owner = Owner();
    return owner ? owner->CachedTransform() : nullptr;
}

// A second call does nothing, since the first one ends with available_ false. The owner's
// RemoveComponent leaves the node linked.
void LightweightComponent::RemoveSelf() {
    LightweightMonoBehaviour* owner = Owner();
    if (available_ && owner) owner->RemoveComponent(this);
}

// Without an owner the component passed in is freed on return, and the caller gets null.
LightweightComponent* LightweightComponent::OwnerAddComponent(LightweightComponentPtr component) {
    LightweightMonoBehaviour* owner = Owner();
    return owner ? owner->AddComponent(std::move(component)) : nullptr;
}

void LightweightComponent::OwnerRemoveComponent(LightweightComponent* component) {
    if (LightweightMonoBehaviour* owner = Owner()) owner->RemoveComponent(component);
}

void LightweightComponent::OwnerRemoveComponent(int componentId) {
    if (LightweightMonoBehaviour* owner = Owner()) owner->RemoveComponent(componentId);
}

bool LightweightComponent::IsOwnerContainComponent(int componentId) const {
    LightweightMonoBehaviour* owner = Owner();
    return owner && owner->ContainComponent(componentId);
}

void LightweightComponent::SubscribeInnerEvent(int eventId, const platform::EventPool::Handler& handler) {
    if (LightweightMonoBehaviour* owner = Owner()) owner->SubscribeComponentsInnerEvent(eventId, handler);
}

void LightweightComponent::UnSubscribeInnerEvent(int eventId, const platform::EventPool::Handler& handler) {
    if (LightweightMonoBehaviour* owner = Owner()) owner->UnSubscribeComponentsInnerEvent(eventId, handler);
}

void LightweightComponent::FireInnerEvent(void* sender, platform::EventArgs* e) {
    if (LightweightMonoBehaviour* owner = Owner())
        owner->FireComponentsInnerEvent(sender, e);
    else
        platform::ReferencePool::Release(e);  // nobody to deliver to; the args still go back
}

// The flag is set before the hook, so OnPause() already sees IsPause() as true.
void LightweightComponent::PauseSelf() {
    isPause = true;
    OnPause();
}

void LightweightComponent::ResumeSelf() {
    isPause = false;
    OnResume();
}

// passSteps_ is not reset here; CreateFromPool sets the pooled mark again on the next take.
void LightweightComponent::Clear() {
    isPause = false;
    owner_ = nullptr;
    available_ = false;
    isCreatedFromReferencePool_ = false;
}

}  // namespace hitch
