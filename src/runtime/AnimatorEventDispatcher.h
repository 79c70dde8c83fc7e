#pragma once
#include "platform/core/Object.h"
#include "platform/physics/Animator.h"
#include "runtime/EntityComponentUnityCallbackEventDispatcherBase.h"

namespace hitch {

/// Base of the dispatchers of animator callbacks: knows its object's animator.
class AnimatorEventDispatcher : public EntityComponentUnityCallbackEventDispatcherBase {
public:
    /// The animator of the object, looked up when the dispatcher was created (null if none).
    platform::Animator* GetAnimator() const { return animator.Get(); }
    void Awake() override { animator = GetComponent<platform::Animator>(); }

protected:
    AnimatorEventDispatcher() = default;
    platform::Ref<platform::Animator> animator;
};

}  // namespace hitch
