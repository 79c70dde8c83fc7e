#include "platform/framework/EntityHelper.h"

#include "platform/assets/ObjectLoader.h"
#include "platform/framework/Entity.h"
#include "platform/framework/EntityGroup.h"

namespace hitch::platform {

GameObject* EntityHelper::InstantiateEntity(const PrefabAsset& prefab, EntityGroup& group) {
    GameObject* helper = group.Helper();
    // As the engine does: the instance wakes up (Awake) when it is made, before the entity's
    // OnInit, so its components are ready when the logic first touches them.
    return ObjectLoader::Instantiate(prefab.Document(), prefab.AssetPath(),
                                     helper ? helper->GetTransform() : nullptr);
}

Entity* EntityHelper::CreateEntity(GameObject* instance, EntityGroup& /*group*/,
                                   const std::any& /*userData*/) {
    if (!instance) return nullptr;
    if (Entity* e = instance->GetComponent<Entity>()) return e;
    return instance->AddComponent<Entity>();
}

void EntityHelper::ReleaseEntity(GameObject* instance) {
    Object::Destroy(instance);
}

}  // namespace hitch::platform
