/*
 * Passes the animator's root-motion callback on to a list of registered delegates, and removes
 * itself on disable when no listeners are left.
 */
#pragma once
#include "runtime/AnimatorEventDispatcher.h"
#include "runtime/DispatcherListeners.h"

namespace hitch {

/// Forwards the animator's root-motion callback (OnAnimatorMove) of its object.
class AnimatorMoveEventDispatcher final : public AnimatorEventDispatcher, public platform::AnimatorListener {
public:
    using Callback = platform::Delegate<void(platform::Animator*)>;

    void RegisterListener(const Callback& callback) { listeners.Add(callback); }
    void UnRegisterListener(const Callback& callback) { listeners.Remove(callback); }
    // Listeners get the animator cached in Awake, not the one passed to OnAnimatorMove, so a
    // manual call gives them the same argument.
    void InvokeListeners() { listeners.Invoke(animator.Get()); }
    size_t ListenerCount() const { return listeners.Count(); }

    void OnAnimatorMove(platform::Animator* /*animator*/) override { InvokeListeners(); }
    void OnDisable() override {
        // A false result means the list holds nothing worth keeping the component for.
        if (!listeners.PurgeEmpty()) platform::Object::Destroy(this);
    }

private:
    DispatcherListeners<platform::Animator*> listeners;
};

}  // namespace hitch
