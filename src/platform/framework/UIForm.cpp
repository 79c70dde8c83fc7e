/*
 * Keeps a form's bookkeeping and passes each call on to the UIFormLogic on the same object. The
 * logic is looked up anew on every call, and a form without one drops the call. Init and depth
 * changes store their values before forwarding, so the logic already reads the new ones, while
 * recycling forwards first, so the logic can still read the old serial id.
 */
#include "platform/framework/UIForm.h"

#include "platform/core/GameObject.h"
#include "platform/framework/UIFormLogic.h"

namespace hitch::platform {

UIFormLogic* UIForm::Logic() const {
    return GetComponent<UIFormLogic>();
}

void UIForm::OnInit(int serialId, const std::string& uiFormAssetName, UIGroup* uiGroup,
                    bool pauseCoveredUIForm, bool isNewInstance, const std::any& userData) {
    serialId_ = serialId;
    assetName_ = uiFormAssetName;
    group_ = uiGroup;
    depthInGroup_ = 0;
    pauseCoveredUIForm_ = pauseCoveredUIForm;
    // A reused instance has just taken its new serial id and group, but its logic keeps what the
    // first OnInit set up.
    if (!isNewInstance) return;
    if (UIFormLogic* logic = Logic()) logic->OnInit(userData);
}

void UIForm::OnRecycle() {
    if (UIFormLogic* logic = Logic()) logic->OnRecycle();
    // The asset name and group are left as they are until the next OnInit overwrites them.
    serialId_ = 0;
    depthInGroup_ = 0;
    pauseCoveredUIForm_ = true;
}

void UIForm::OnOpen(const std::any& userData) {
    if (UIFormLogic* logic = Logic()) logic->OnOpen(userData);
}

void UIForm::OnClose(bool isShutdown, const std::any& userData) {
    if (UIFormLogic* logic = Logic()) logic->OnClose(isShutdown, userData);
}

void UIForm::OnPause() {
    if (UIFormLogic* logic = Logic()) logic->OnPause();
}
void UIForm::OnResume() {
    if (UIFormLogic* logic = Logic()) logic->OnResume();
}
void UIForm::OnCover() {
    if (UIFormLogic* logic = Logic()) logic->OnCover();
}
void UIForm::OnReveal() {
    if (UIFormLogic* logic = Logic()) logic->OnReveal();
}
void UIForm::OnRefocus(const std::any& userData) {
    if (UIFormLogic* logic = Logic()) logic->OnRefocus(userData);
}
void UIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (UIFormLogic* logic = Logic()) logic->OnUpdate(elapseSeconds, realElapseSeconds);
}
void UIForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    depthInGroup_ = depthInUIGroup;
    if (UIFormLogic* logic = Logic()) logic->OnDepthChanged(uiGroupDepth, depthInUIGroup);
}

}  // namespace hitch::platform
