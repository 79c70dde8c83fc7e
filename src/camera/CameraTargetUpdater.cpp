/*
 * Creates the camera target on attach and destroys it on detach, so a component that wants the
 * target must ask while this one is attached.
 */
#include "camera/CameraTargetUpdater.h"

#include "platform/core/GameObject.h"
#include "runtime/UniqueIdGenerator.h"

namespace hitch {

int CameraTargetUpdater::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CameraTargetUpdater::OnComponentAttach() {
    SpecificLightweightComponent<CameraEntity>::OnComponentAttach();
    target = platform::GameObject::Create("camera target")->GetTransform();
}

void CameraTargetUpdater::OnComponentDetach() {
    SpecificLightweightComponent<CameraEntity>::OnComponentDetach();
    // Clearing the reference makes Target() return null from here on.
    if (platform::Transform* t = target.Get()) platform::Object::Destroy(t->GetGameObject());
    target = nullptr;
}

}  // namespace hitch
