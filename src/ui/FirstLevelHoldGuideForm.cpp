/*
 * Runs the guide from opening to fade-out. OnInit records the hand's resting place, OnOpen loops
 * the hand from there and subscribes to the hold event, and the first hold starts the coroutine
 * that fades the hand and closes the form. The subscription and the coroutine handle are shared
 * with OnClose, which drops both so that an early close leaves no second one pending.
 */
#include "ui/FirstLevelHoldGuideForm.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/framework/EventService.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/Image.h"
#include "runtime/CoroutineUtility.h"
#include "runtime/events/OnHoldDownSteerWheelEventArgs.h"
#include "ui/FormAnimation.h"
#include "ui/HomeForm.h"
#include "ui/UIUtility.h"
#include "util/ExtensionUtility.h"

namespace hitch {

using namespace platform;

void FirstLevelHoldGuideForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    if (handRoot) handInitialLocalPosition = handRoot->LocalPosition();
}

void FirstLevelHoldGuideForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    FormAnimation::StartHandLoop(handRoot, handInitialLocalPosition);
    // The fade ends at alpha 0, so a form opened again needs its hand made opaque first.
    ExtensionUtility::SetAlpha(handImage, 1);
    ShowContentUnlessHomeIsUp();
    // A hold before this point is not seen: the guide listens from its opening on.
    holdDown = platform::Events()->Listen(
        OnHoldDownSteerWheelEventArgs::UniqueId(),
        EventService::Handler(this, &FirstLevelHoldGuideForm::OnHoldDownSteerWheel));
}

void FirstLevelHoldGuideForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    GameUIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    // Checked every frame because the home form can come or go while the guide is open.
    ShowContentUnlessHomeIsUp();
}

void FirstLevelHoldGuideForm::ShowContentUnlessHomeIsUp() {
    if (!contentRoot) return;
    const bool show = !UIUtility::IsFormOpenedOrOpening(HomeForm::UniqueId());
    // Touches the object only when the state really changes.
    if (contentRoot->ActiveSelf() != show) contentRoot->SetActive(show);
}

void FirstLevelHoldGuideForm::OnHoldDownSteerWheel(void*, EventArgs&) {
    // Dropping the subscription makes the guide react to one hold per opening; later holds cannot
    // restart the fade.
    holdDown.Reset();
    if (handRoot) Tweens::Kill(handRoot);
    CoroutineUtility::StopCoroutine(closeCoroutine);
    closeCoroutine = CoroutineUtility::StartCoroutine(CloseRoutine());
    CoroutineUtility::BindTarget(closeCoroutine, this);
}

Routine FirstLevelHoldGuideForm::CloseRoutine() {
    // The flag is shared with the tween's callback, which may still run after this routine has
    // been stopped and its locals are gone.
    auto done = std::make_shared<bool>(false);
    Image* image = handImage;
    Tweens::Virtual(1, 0, FadeOutDuration, [image](float a) { ExtensionUtility::SetAlpha(image, a); })
        .SetTarget(image ? static_cast<const Object*>(image) : static_cast<const Object*>(this))
        .OnComplete([done] { *done = true; });
    // A named wait: GCC 12 destroys braced temporaries in a co_yield twice.
    WaitWhileFalse untilDone{[done] { return *done; }};
    co_yield untilDone;
    // The routine is ending by itself: the close must not stop it under its own feet.
    closeCoroutine = {};
    CloseSelf();
}

void FirstLevelHoldGuideForm::OnClose(bool isShutdown, const std::any& userData) {
    GameUIFormLogic::OnClose(isShutdown, userData);
    holdDown.Reset();
    CoroutineUtility::StopCoroutine(closeCoroutine);
    closeCoroutine = {};
}

}  // namespace hitch
