#pragma once
#include <any>

#include "platform/assets/Asset.h"
#include "platform/core/GameObject.h"

namespace hitch::platform {

class UIForm;
class UIGroup;

/// How the form service turns a form template into a form. The default instantiates the
/// template (inactive) under the group's helper object and uses or adds its UIForm.
class UIFormHelper {
public:
    virtual ~UIFormHelper() = default;
    /// Builds an inactive instance. Throws AssetError on bad content.
    virtual GameObject* InstantiateUIForm(const PrefabAsset& prefab, UIGroup& group);
    /// The form of an instance, or null when the instance cannot be one.
    virtual UIForm* CreateUIForm(GameObject* instance, UIGroup& group, const std::any& userData);
    virtual void ReleaseUIForm(GameObject* instance);
};

}  // namespace hitch::platform
