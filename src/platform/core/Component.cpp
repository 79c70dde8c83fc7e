/*
 * Handles a component's enabled switch and its destroy request. enabledCalled_ pairs the OnEnable
 * and OnDisable calls made here, and ObjectRuntime hears of each change before the callback runs.
 */
#include "platform/core/Component.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRuntime.h"
#include "platform/core/TypeName.h"

namespace hitch::platform {

Component::~Component() = default;

Transform* Component::GetTransform() const {
    return gameObject_ ? gameObject_->GetTransform() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (!CanBeDisabled() || enabled_ == enabled || IsDestroyed()) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes, and no callback runs from here.
    if (!gameObject_ || !gameObject_->ActiveInHierarchy()) return;
    auto& rt = ObjectRuntime::Get();
    if (enabled && !enabledCalled_) {
        // Set before the callback, so an OnEnable that disables its own component takes the other
        // branch and gets its OnDisable.
        enabledCalled_ = true;
        rt.OnComponentEnabled(this);
        ObjectRuntime::GuardCall(this, "OnEnable", &Component::OnEnable);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        rt.OnComponentDisabled(this);
        ObjectRuntime::GuardCall(this, "OnDisable", &Component::OnDisable);
    }
}

void Component::OnDestroyRequested() {
    // Refused before MarkDestroyed, so the transform stays usable.
    if (dynamic_cast<Transform*>(this)) {
        Debug::LogError(
            "Destroying the transform component is not allowed; destroy its game object instead ('" +
            (gameObject_ ? gameObject_->Name() : std::string()) + "')");
        return;
    }
    MarkDestroyed();
    if (gameObject_) gameObject_->ComponentsChanged();
    ObjectRuntime::Get().OnComponentDisabled(this);  // no more passes from now on
    ObjectRuntime::Get().QueueDestroyed(this);
}

}  // namespace hitch::platform
