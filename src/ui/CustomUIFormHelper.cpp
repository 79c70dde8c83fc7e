#include "ui/CustomUIFormHelper.h"

#include "platform/framework/UIGroup.h"
#include "ui/GameUIForm.h"

namespace hitch {

using namespace platform;

UIForm* CustomUIFormHelper::CreateUIForm(GameObject* instance, UIGroup& group, const std::any& /*userData*/) {
    if (!instance || instance->IsDestroyed()) return nullptr;
    Transform* t = instance->GetTransform();
    if (GameObject* helper = group.Helper()) t->SetParent(helper->GetTransform(), false);
    t->SetLocalScale(Vector3::one());
    if (auto* form = instance->GetComponent<GameUIForm>()) return form;
    return instance->AddComponent<GameUIForm>();
}

}  // namespace hitch
