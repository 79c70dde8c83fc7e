#pragma once
#include <any>

#include "platform/assets/Asset.h"
#include "platform/core/GameObject.h"

namespace hitch::platform {

class Entity;
class EntityGroup;

/// How the entity service turns a template into an entity. The default instantiates the
/// template under the group's helper object and uses (or adds) its Entity component.
class EntityHelper {
public:
    virtual ~EntityHelper() = default;
    /// Builds an instance from the loaded template (awake, as the template's active flag says).
    /// Throws AssetError on bad content.
    virtual GameObject* InstantiateEntity(const PrefabAsset& prefab, EntityGroup& group);
    /// The entity of an instance, or null when the instance cannot be one.
    virtual Entity* CreateEntity(GameObject* instance, EntityGroup& group, const std::any& userData);
    virtual void ReleaseEntity(GameObject* instance);
};

}  // namespace hitch::platform
