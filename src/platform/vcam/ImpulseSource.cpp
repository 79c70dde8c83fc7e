/*
 * Passes impulses to the shared pool while the component is alive, active and enabled, using the
 * world origin as its position when it has no transform.
 */
#include "platform/vcam/ImpulseSource.h"

#include "platform/core/Transform.h"
#include "platform/vcam/ImpulseManager.h"

namespace hitch::platform {

Vector3 ImpulseSource::Position() const {
    return GetTransform() ? GetTransform()->Position() : Vector3::zero();
}

void ImpulseSource::GenerateImpulseAt(Vector3 position, Vector3 velocity) {
    if (IsDestroyed() || !IsActiveAndEnabled()) return;
    ImpulseManager::Add(definition_, position, velocity);
}

}  // namespace hitch::platform
