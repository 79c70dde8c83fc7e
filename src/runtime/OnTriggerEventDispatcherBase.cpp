/*
 * Looks up the object's rigid body once in Awake and passes it with the other collider to the
 * registered listeners.
 */
#include "runtime/OnTriggerEventDispatcherBase.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"  // defines Component::GetComponent

namespace hitch {

void OnTriggerEventDispatcherBase::Awake() {
    rigidbody = GetComponent<platform::Rigidbody>();
}

void OnTriggerEventDispatcherBase::InvokeListeners(platform::Collider* other) {
    listeners.Invoke(rigidbody.Get(), other);
}

void OnTriggerEventDispatcherBase::OnDisable() {
    // Destroys this component once no listener is left.
    if (!listeners.PurgeEmpty()) platform::Object::Destroy(this);
}

}  // namespace hitch
