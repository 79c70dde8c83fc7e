/*
 * Parents an instance under its group's helper, then finds or adds its GameEntity.
 */
#include "runtime/CustomEntityHelper.h"

#include "platform/framework/EntityGroup.h"
#include "runtime/GameEntity.h"

namespace hitch {

platform::Entity* CustomEntityHelper::CreateEntity(platform::GameObject* instance,
                                                   platform::EntityGroup& group,
                                                   const std::any& /*userData*/) {
    if (!instance) return nullptr;
    if (platform::GameObject* helper = group.Helper())
        instance->GetTransform()->SetParent(helper->GetTransform(), true);
    // An instance that already carries a GameEntity keeps it, so a second call for the same
    // instance adds no second one.
    if (GameEntity* entity = instance->GetComponent<GameEntity>()) return entity;
    return instance->AddComponent<GameEntity>();
}

}  // namespace hitch
