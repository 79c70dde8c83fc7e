#pragma once
#include "platform/core/Object.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/DispatcherListeners.h"
#include "runtime/EntityComponentUnityCallbackEventDispatcherBase.h"

namespace hitch {

/// Forwards one kind of contact callback of its object to the registered callbacks, with the
/// object's rigid body and the engine's collision record.
class OnCollisionEventDispatcherBase : public EntityComponentUnityCallbackEventDispatcherBase,
                                       public platform::CollisionListener {
public:
    using Callback = platform::Delegate<void(platform::Rigidbody*, const platform::Collision&)>;

    void RegisterListener(const Callback& callback) { listeners.Add(callback); }
    void UnRegisterListener(const Callback& callback) { listeners.Remove(callback); }
    void InvokeListeners(const platform::Collision& collision);
    /// The rigid body of the object, looked up when the dispatcher was created (null if none).
    platform::Rigidbody* GetRigidbody() const { return rigidbody.Get(); }
    size_t ListenerCount() const { return listeners.Count(); }

    void Awake() override;
    /// Unlinks blank entries; a dispatcher left without any destroys itself.
    void OnDisable() override;

protected:
    OnCollisionEventDispatcherBase() = default;
    platform::Ref<platform::Rigidbody> rigidbody;
    DispatcherListeners<platform::Rigidbody*, const platform::Collision&> listeners;
};

}  // namespace hitch
