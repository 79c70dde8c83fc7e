/*
 * Ties a form's open state to its root object's active flag, with opening and closing changing
 * both together.
 */
#include "platform/framework/UIFormLogic.h"

#include "platform/core/GameObject.h"
#include "platform/framework/UIForm.h"

namespace hitch::platform {

UIForm* UIFormLogic::GetUIForm() const {
    return GetComponent<UIForm>();
}

void UIFormLogic::SetVisible(bool visible) {
    // Refused while the form is closed, so a late OnResume cannot show it again.
    if (!available_ || visible_ == visible) return;
    InternalSetVisible(visible);
}

void UIFormLogic::InternalSetVisible(bool visible) {
    visible_ = visible;
    GetGameObject()->SetActive(visible);
}

void UIFormLogic::OnInit(const std::any& /*userData*/) {}

void UIFormLogic::OnOpen(const std::any& /*userData*/) {
    available_ = true;
    // Bypasses SetVisible, whose equality check could skip activating the root.
    InternalSetVisible(true);
}

void UIFormLogic::OnClose(bool /*isShutdown*/, const std::any& /*userData*/) {
    InternalSetVisible(false);
    available_ = false;
}

}  // namespace hitch::platform
