/*
 * Runs a star rating window from the first tap to one answer. OnInit wires the taps once, OnOpen
 * resets the window, and SetActiveStarCount keeps the chosen number that Submit later reads.
 * Submit and Cancel both end in Answer, which closes the form and then tells the listener. Because
 * opening clears onAnswered, a listener has to be set after the form has opened.
 */
#include "ui/AppScoreForm.h"

#include <string>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/sdk/StoreLink.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "ui/UIUtility.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

void AppScoreForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    // The loop below indexes StarCount entries, so a list of another size throws here; a null
    // entry is merely skipped.
    if (starImages.size() != StarCount)
        throw GameLogicException("评价窗口的星星数量不正确： " + std::to_string(starImages.size()));
    // The handlers hold a Ref instead of this, so a click that arrives after the form is destroyed
    // finds null and does nothing.
    Ref<AppScoreForm> self(this);
    for (int k = 1; k <= StarCount; ++k) {
        Image* star = starImages[static_cast<size_t>(k - 1)];
        if (!star) continue;
        UIUtility::AddEventListener(star->GetGameObject(), EventTriggerType::PointerClick,
                                    [self, k](PointerEventData&) {
                                        if (AppScoreForm* form = self.Get()) form->SetActiveStarCount(k);
                                    });
    }
    if (cancelText)
        UIUtility::AddEventListener(cancelText->GetGameObject(), EventTriggerType::PointerClick,
                                    [self](PointerEventData&) {
                                        if (AppScoreForm* form = self.Get()) form->Cancel();
                                    });
    if (submitText)
        UIUtility::AddEventListener(submitText->GetGameObject(), EventTriggerType::PointerClick,
                                    [self](PointerEventData&) {
                                        if (AppScoreForm* form = self.Get()) form->Submit();
                                    });
}

void AppScoreForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    onAnswered = nullptr;
    SetActiveStarCount(0);
    if (windowRoot) {
        // An earlier pop-in still running would go on writing the scale, so it is ended before the
        // reset to zero.
        Tweens::Kill(static_cast<Transform*>(windowRoot));
        windowRoot->SetLocalScale(Vector3::zero());
        Tweens::Scale(windowRoot, Vector3::one(), PopInDuration).SetEase(Ease::OutBack);
    }
}

void AppScoreForm::OnClose(bool isShutdown, const std::any& userData) {
    // A form closed by anything but Answer drops its listener uncalled.
    onAnswered = nullptr;
    GameUIFormLogic::OnClose(isShutdown, userData);
}

void AppScoreForm::SetActiveStarCount(int count) {
    currentActiveStarCount = count;
    // Index 0 is star 1: a count of 3 lights indices 0 to 2, and a count of 0 lights none.
    for (size_t i = 0; i < starImages.size(); ++i)
        if (starImages[i])
            starImages[i]->SetColor(static_cast<int>(i) + 1 <= count ? activeStarColor : deActiveStarColor);
}

void AppScoreForm::Submit() {
    // Four stars open the store and three do not; the answer is reported either way, whatever
    // OpenStoreLink returns.
    if (currentActiveStarCount >= LowestStoreRating) OpenStoreLink();
    Answer(currentActiveStarCount);
}

void AppScoreForm::Cancel() {
    Answer(std::nullopt);
}

void AppScoreForm::Answer(std::optional<int> stars) {
    // Taken first: closing clears it, and the listener may open other forms.
    std::function<void(std::optional<int>)> answered = std::move(onAnswered);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    onAnswered = nullptr;
    CloseSelf();
    if (answered) answered(stars);
}

bool AppScoreForm::OpenStoreLink() {
    if (Application::IsEditor()) return false;
    return StoreLink::OpenStorePage();
}

}  // namespace hitch
