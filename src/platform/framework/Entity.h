#pragma once
#include <any>
#include <string>

#include "platform/core/Component.h"

namespace hitch::platform {

class EntityGroup;

/// The framework's entity: the component through which the entity service tells an instance
/// that it was made, shown, hidden or released. Derived classes (the game's entity) extend
/// the hooks; the base keeps the id, the asset and the group.
class Entity : public Component {
public:
    int Id() const { return id_; }
    const std::string& EntityAssetName() const { return assetName_; }
    EntityGroup* Group() const { return group_; }

    /// Once per show; `isNewInstance` is true the first time this instance is shown.
    virtual void OnInit(int entityId, const std::string& entityAssetName, EntityGroup* entityGroup,
                        bool isNewInstance, const std::any& userData);
    virtual void OnShow(const std::any& userData);
    /// `isShutdown` is true while the framework shuts down.
    virtual void OnHide(bool isShutdown, const std::any& userData);
    /// The pooled instance is released for good.
    virtual void OnRecycle();

protected:
    int id_ = 0;
    std::string assetName_;
    EntityGroup* group_ = nullptr;
};

}  // namespace hitch::platform
