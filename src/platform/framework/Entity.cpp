/*
 * Keeps the identity that OnInit hands over; showing and hiding do nothing here, and recycling
 * clears the id but leaves asset name and group.
 */
#include "platform/framework/Entity.h"

namespace hitch::platform {

void Entity::OnInit(int entityId, const std::string& entityAssetName, EntityGroup* entityGroup,
                    bool /*isNewInstance*/, const std::any& /*userData*/) {
    id_ = entityId;
    assetName_ = entityAssetName;
    group_ = entityGroup;
}

void Entity::OnShow(const std::any& /*userData*/) {}

void Entity::OnHide(bool /*isShutdown*/, const std::any& /*userData*/) {}

void Entity::OnRecycle() {
    id_ = 0;
}

}  // namespace hitch::platform
