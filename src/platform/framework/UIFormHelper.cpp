/*
 * Turns a prefab document into an object under the group's helper, makes sure that object carries
 * a UIForm, and destroys it on release.
 */
#include "platform/framework/UIFormHelper.h"

#include <nlohmann/json.hpp>

#include "platform/assets/ObjectLoader.h"
#include "platform/framework/UIForm.h"
#include "platform/framework/UIGroup.h"

namespace hitch::platform {

GameObject* UIFormHelper::InstantiateUIForm(const PrefabAsset& prefab, UIGroup& group) {
    const nlohmann::json& document = prefab.Document();
    // When the group has no helper object, the instance is created without a parent.
    GameObject* helper = group.Helper();
    Transform* parent = helper ? helper->GetTransform() : nullptr;
    // Made inactive: the form wakes up when it opens.
    if (document.contains("root") && document["root"].is_object())
        return ObjectLoader::InstantiateInactive(document, prefab.AssetPath(), parent);
    return ObjectLoader::Instantiate(document, prefab.AssetPath(), parent);
}

UIForm* UIFormHelper::CreateUIForm(GameObject* instance, UIGroup& group, const std::any& /*userData*/) {
    if (!instance) return nullptr;
    // Moves the instance only when it sits under some other parent; without a helper it stays
    // where it is.
    if (GameObject* helper = group.Helper();
        helper && instance->GetTransform()->Parent() != helper->GetTransform())
        instance->GetTransform()->SetParent(helper->GetTransform(), false);
    // A UIForm already on the object is reused, so repeated calls for one instance return the same
    // form.
    if (UIForm* f = instance->GetComponent<UIForm>()) return f;
    return instance->AddComponent<UIForm>();
}

void UIFormHelper::ReleaseUIForm(GameObject* instance) {
    Object::Destroy(instance);
}

}  // namespace hitch::platform
