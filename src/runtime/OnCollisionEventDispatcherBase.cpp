/*
 * Looks up the object's rigid body once in Awake and passes it with each collision to the
 * registered listeners.
 */
#include "runtime/OnCollisionEventDispatcherBase.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"  // defines Component::GetComponent

namespace hitch {

void OnCollisionEventDispatcherBase::Awake() {
    rigidbody = GetComponent<platform::Rigidbody>();
}

void OnCollisionEventDispatcherBase::InvokeListeners(const platform::Collision& collision) {
    listeners.Invoke(rigidbody.Get(), collision);
}

void OnCollisionEventDispatcherBase::OnDisable() {
    // A false result means no listener is left to serve.
    if (!listeners.PurgeEmpty()) platform::Object::Destroy(this);
}

}  // namespace hitch
