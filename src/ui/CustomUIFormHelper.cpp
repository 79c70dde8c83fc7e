#include "ui/CustomUIFormHelper.h"

#include "platform/framework/UIGroup.h"
#include "platform/uikit/Canvas.h"
#include "ui/GameUIForm.h"

namespace hitch {

using namespace platform;

UIForm* CustomUIFormHelper::CreateUIForm(GameObject* instance, UIGroup& group, const std::any& /*userData*/) {
    if (!instance || instance->IsDestroyed()) return nullptr;
    Transform* t = instance->GetTransform();
    if (GameObject* helper = group.Helper()) t->SetParent(helper->GetTransform(), false);
    t->SetLocalScale(Vector3::one());
    // Laid out against the screen before the logic's init reads positions from it (a new
    // canvas would otherwise only take the screen's size at its first drawing).
    if (auto* canvas = instance->GetComponent<Canvas>()) canvas->UpdateLayout();
    if (auto* form = instance->GetComponent<GameUIForm>()) return form;
    return instance->AddComponent<GameUIForm>();
}

}  // namespace hitch
