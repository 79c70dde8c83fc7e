#pragma once
#include <string>

#include "runtime/LightweightMonoBehaviour.h"
#include "util/GameLayers.h"

namespace hitch::platform {
class Collider;
}

namespace hitch {

/// Base of every scene element: a lightweight behaviour that registers with the
/// SceneElementSystem when its object is created, so the scene loader can notify it.
/// Notifications carry a scene name; an element ignores those for other scenes.
class SceneElement : public LightweightMonoBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    /// The short name of the scene the element lives in.
    const std::string& SceneName() const;
    /// Whether a notification for `sceneName` is about this element's own scene.
    bool IsOwnScene(const std::string& sceneName) const { return sceneName == SceneName(); }

    /// Layer of the truck's and the trailer's colliders.
    static constexpr int kVehicleLayer = GameLayers::kVehicle;
    /// Only the vehicle sets a prop off: the ground, kerbs and other props touching a trigger do not.
    static bool IsVehicle(const platform::Collider* other);
};

}  // namespace hitch
