#include "platform/framework/EntityHelper.h"

#include "platform/assets/ObjectLoader.h"
#include "platform/framework/Entity.h"
#include "platform/framework/EntityGroup.h"

namespace hitch::platform {

GameObject* EntityHelper::InstantiateEntity(const PrefabAsset& prefab, EntityGroup& group) {
    GameObject* helper = group.Helper();
    nlohmann::json document = prefab.Document();
    // The instance is made inactive: it wakes up when it is first shown.
    if (document.contains("root") && document["root"].is_object()) document["root"]["active"] = false;
    return ObjectLoader::Instantiate(document, prefab.AssetPath(), helper ? helper->GetTransform() : nullptr);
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
