/*
 * Ties an element's lifetime to the current SceneElementSystem: Awake subscribes it and OnDestroy
 * removes it. A missing system throws in both, except during application quit.
 */
#include "scene/SceneElement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "runtime/Framework.h"
#include "scene/SceneElementSystem.h"
#include "util/GameLogicException.h"

namespace hitch {

namespace {
// Returns the exception instead of throwing, so the throw stays visible in the callers.
GameLogicException NoSystem(const SceneElement& e) {
    return GameLogicException("SceneElement " + e.GetGameObject()->Name() + " 需要系统 SceneElementSystem");
}
}  // namespace

bool SceneElement::IsVehicle(const platform::Collider* other) {
    return other && other->GetGameObject()->Layer() == kVehicleLayer;
}

void SceneElement::Awake() {
    LightweightMonoBehaviour::Awake();
    // Overrides must call this base version, or the element is never subscribed here.
    SceneElementSystem* system = SceneElementSystem::Current();
    if (!system) throw NoSystem(*this);
    system->SubscribeElement(this);
}

void SceneElement::OnDestroy() {
    LightweightMonoBehaviour::OnDestroy();
    SceneElementSystem* system = SceneElementSystem::Current();
    // While the application quits the system may already be gone; that is no error then.
    if (!system) {
        if (Framework::IsApplicationQuitting()) return;
        throw NoSystem(*this);
    }
    system->UnSubscribeElement(this);
}

const std::string& SceneElement::SceneName() const {
    // Static because the function returns a reference; a local string would be gone by then.
    static const std::string none;
    platform::Scene* scene = GetGameObject()->GetScene();
    return scene ? scene->Name() : none;
}

}  // namespace hitch
