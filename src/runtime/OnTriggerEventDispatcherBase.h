#pragma once
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/DispatcherListeners.h"
#include "runtime/EntityComponentUnityCallbackEventDispatcherBase.h"

namespace hitch {

/// Forwards one kind of trigger callback of its object to the registered callbacks, with the
/// object's rigid body and the other collider.
class OnTriggerEventDispatcherBase : public EntityComponentUnityCallbackEventDispatcherBase,
                                     public platform::CollisionListener {
public:
    using Callback = platform::Delegate<void(platform::Rigidbody*, platform::Collider*)>;

    void RegisterListener(const Callback& callback) { listeners.Add(callback); }
    void UnRegisterListener(const Callback& callback) { listeners.Remove(callback); }
    void InvokeListeners(platform::Collider* other);
    platform::Rigidbody* GetRigidbody() const { return rigidbody.Get(); }
    size_t ListenerCount() const { return listeners.Count(); }

    void Awake() override;
    void OnDisable() override;

protected:
    OnTriggerEventDispatcherBase() = default;
    platform::Ref<platform::Rigidbody> rigidbody;
    DispatcherListeners<platform::Rigidbody*, platform::Collider*> listeners;
};

}  // namespace hitch
