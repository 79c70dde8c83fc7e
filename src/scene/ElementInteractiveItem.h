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

/// An obstacle prop. A fixed one (`initialFixed`) stands still as a kinematic body with
/// trigger colliders until the vehicle enters it, then falls and can be pushed; a plain one is
/// a physics body from the start. A scene reset puts it back where it was recorded.
class ElementInteractiveItem : public SceneElement,
                               public ISceneElementOnSceneReset,
                               public platform::CollisionListener {
public:
    bool initialFixed = false;
    std::vector<platform::Ref<platform::Collider>> itemColliders;
    platform::Ref<platform::Rigidbody> itemRigidbody;

    bool IsActive() const { return isActive_; }
    void Awake() override;
    void OnTriggerEnter(platform::Collider* other) override;
    /// Falls: the body stops being kinematic and the colliders become solid. Once.
    void ActiveObstacle();
    void OnSceneReset(const std::string& sceneName) override;

    static void Read(ElementInteractiveItem& component, platform::FieldReader& reader);

private:
    void ApplyFixed(bool fixed);
    RigidbodiesHandle rigidbodiesHandle_;
    bool isActive_ = false;
};

}  // namespace hitch
