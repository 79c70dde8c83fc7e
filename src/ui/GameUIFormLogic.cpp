/*
 * Hands each stage of a form's life on to its static elements, skipping null entries. OnInit has
 * to come first: it fetches canvas_ and uiForm_ and tells each element which form owns it, and the
 * later calls build on that. Without a canvas the form still runs, and just the sorting order is
 * not applied.
 */
#include "ui/GameUIFormLogic.h"

#include "camera/UICamera.h"
#include "platform/core/GameObject.h"
#include "platform/framework/UIForm.h"
#include "platform/uikit/Canvas.h"
#include "ui/StaticUIElement.h"
#include "ui/UIUtility.h"

namespace hitch {

using namespace platform;

int GameUIFormLogic::SortingOrder() const {
    return canvas_ ? canvas_->SortingOrder() : 0;
}

void GameUIFormLogic::CloseSelf() {
    UIUtility::CloseForm(FormType());
}

void GameUIFormLogic::OnInit(const std::any& userData) {
    canvas_ = GetComponent<platform::Canvas>();
    if (canvas_) canvas_->SetWorldCamera(UICamera::Current() ? UICamera::Current()->GetCamera() : nullptr);
    if (!cacheTransform_) cacheTransform_ = GetTransform();
    uiForm_ = GetComponent<UIForm>();
    for (StaticUIElement* element : allStaticElements) {
        if (!element) continue;
        // Set before the element's own OnInit, so that the element can already reach its form
        // there.
        element->ownerForm = this;
        element->OnInit(userData);
    }
}

void GameUIFormLogic::OnOpen(const std::any& userData) {
    SetAvailable(true);
    InternalSetVisible(true);
    for (StaticUIElement* element : allStaticElements)
        if (element) element->OnOpen(userData);
}

void GameUIFormLogic::OnClose(bool isShutdown, const std::any& /*userData*/) {
    // On shutdown the form stays as it is and the elements get no OnClose.
    if (isShutdown) return;
    InternalSetVisible(false);
    SetAvailable(false);
    for (StaticUIElement* element : allStaticElements)
        if (element) element->OnClose();
}

void GameUIFormLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    for (StaticUIElement* element : allStaticElements)
        if (element) element->OnUpdate(elapseSeconds, realElapseSeconds);
}

void GameUIFormLogic::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    // Group depth 2 and depth 3 within it give 2300. Groups stay apart while the depth within a
    // group is below 10.
    const int sortingOrder = uiGroupDepth * 1000 + depthInUIGroup * 100;
    if (canvas_) canvas_->SetSortingOrder(sortingOrder);
    for (StaticUIElement* element : allStaticElements)
        if (element) element->OnDepthChanged(sortingOrder);
    // Subclass hook, run after the canvas and the elements have the new order.
    OnDepthChanged(sortingOrder);
}

}  // namespace hitch
