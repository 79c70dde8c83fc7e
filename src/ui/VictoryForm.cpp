/*
 * Shows the coins won and lets the player claim them once. OnOpen stores the parameter and starts
 * the coroutine that brings in title, coins and button in turn; a click then plays the coin burst
 * on CommonForm, and when that ends the stored callback runs and the form closes itself.
 */
#include "ui/VictoryForm.h"

#include <string>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "runtime/CoroutineUtility.h"
#include "ui/CommonForm.h"
#include "ui/DesktopControls.h"
#include "ui/FormAnimation.h"
#include "ui/UIUtility.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

void VictoryForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    if (gainCoinButton) {
        // The listener holds a Ref and not a raw this, so a click after the form is gone does
        // nothing.
        Ref<VictoryForm> self(this);
        gainCoinButton->OnClick().AddListener([self] {
            if (VictoryForm* form = self.Get()) form->OnGainCoinClick();
        });
    }
}

void VictoryForm::OnGainCoinClick() {
    CommonForm* common = UIUtility::GetForm<CommonForm>(CommonForm::UniqueId());
    // Checked before the button is disabled, so after this error the reward can still be claimed.
    if (!common) throw GameLogicException("无法获取到CommonForm");
    gainCoinButton->SetInteractable(false);  // the reward is claimed once
    Ref<VictoryForm> self(this);
    common->BurstCoinAndDiamondAnimation(
        openParameter.gainCoinCount, 0, gainCoinButton->GetTransform()->Position(), [self] {
            VictoryForm* form = self.Get();
            if (!form) return;
            // Copied first, so the callable stays intact if the callback changes openParameter
            // while it runs.
            std::function<void()> onComplete = form->openParameter.onComplete;
            if (form->hasOpenParameter_ && onComplete) onComplete();
            form->CloseSelf();
        });
}

void VictoryForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    GameUIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    DesktopControls::PressOnConfirm(gainCoinButton);
}

void VictoryForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    // The pointer form of any_cast gives null instead of throwing, so opening without an
    // OpenParameter skips the animation.
    if (const OpenParameter* parameter = std::any_cast<OpenParameter>(&userData)) {
        openParameter = *parameter;
        hasOpenParameter_ = true;
        CoroutineUtility::BindTarget(CoroutineUtility::StartCoroutine(OpenAnimationCoroutine()), this);
    }
}

Routine VictoryForm::OpenAnimationCoroutine() {
    // Undoes the disabling by an earlier claim when the same form object is opened again.
    if (gainCoinButton) gainCoinButton->SetInteractable(true);
    if (gainCoinButtonText) gainCoinButtonText->SetText(std::to_string(openParameter.gainCoinCount));
    Transform* button = gainCoinButton ? gainCoinButton->GetTransform() : nullptr;
    // All three are shrunk before the first yield, so none shows at full size while waiting its
    // turn. The casts give the list a single element type.
    for (Transform* t : {static_cast<Transform*>(titleRoot), static_cast<Transform*>(coinRoot), button})
        if (t) t->SetLocalScale(Vector3::zero());
    {
        Routine grow = FormAnimation::GrowToFullSize(titleRoot, GrowDuration);
        co_yield std::move(grow);
    }
    {
        Routine grow = FormAnimation::GrowToFullSize(coinRoot, GrowDuration);
        co_yield std::move(grow);
    }
    {
        Routine grow = FormAnimation::GrowToFullSize(button, GrowDuration);
        co_yield std::move(grow);
    }
}

}  // namespace hitch
