#pragma once
#include <any>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "runtime/LightweightMonoBehaviour.h"

namespace hitch {

class GameEntity;

/// Base of every entity logic (truck, trailer, camera rig): a lightweight behaviour whose
/// components are added when the entity is shown and all removed when it is hidden.
class GameEntityLogic : public LightweightMonoBehaviour {
public:
    GameEntity* Entity() const { return entity_.Get(); }
    bool Available() const { return available_; }
    bool Visible() const { return visible_; }
    /// Shows or hides the object.
    void SetVisible(bool visible);
    /// The parent the entity had when it was initialised; it goes back there when hidden.
    platform::Transform* HomeParent() const { return homeParent_.Get(); }
    int OriginalLayer() const { return originalLayer_; }

    /// Once per instance, when it is first shown. Overrides call the base first.
    virtual void OnInit(const std::any& userData);
    /// Every show: visible, available, behaviour enabled. Overrides call the base first.
    virtual void OnShow(const std::any& userData);
    /// Every hide (nothing while shutting down): invisible, unavailable, back to
    /// the home parent, all lightweight components detached, behaviour disabled.
    virtual void OnHide(bool isShutdown, const std::any& userData);
    /// The pooled instance is released for good.
    virtual void OnRecycle() {}

private:
    platform::Ref<GameEntity> entity_;
    platform::Ref<platform::Transform> homeParent_;
    int originalLayer_ = 0;
    bool available_ = false;
    bool visible_ = false;
};

}  // namespace hitch
