#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/CollisionListener.h"
#include "scene/RigidbodiesHandle.h"
#include "scene/SceneElement.h"
#include "scene/SceneElementInterfaces.h"

namespace hitch::platform {
class Collider;
class FieldReader;
class Rigidbody;
}  // namespace hitch::platform

namespace hitch {

/// A set of parts that breaks apart when the vehicle enters the trigger of the group object:
/// until then the part bodies are kinematic and their colliders off. A scene reset puts the
/// parts back and holds them again.
class ElementInteractiveItemGroup : public SceneElement,
                                    public ISceneElementOnSceneReset,
                                    public platform::CollisionListener {
public:
    std::vector<platform::Ref<platform::Collider>> breakablePartsColliders;
    std::vector<platform::Ref<platform::Rigidbody>> breakablePartsRigidbodies;

    bool IsActive() const { return isActive_; }
    void Awake() override;
    void OnTriggerEnter(platform::Collider* other) override;
    /// Breaks apart: every part body becomes dynamic and every part collider is enabled. Once.
    void Active();
    void OnSceneReset(const std::string& sceneName) override;

    static void Read(ElementInteractiveItemGroup& component, platform::FieldReader& reader);

private:
    void SetCollidersEnabled(bool enabled);
    RigidbodiesHandle rigidbodiesHandle_;
    bool isActive_ = false;
};

}  // namespace hitch
