/*
 * Shows the failed-level form and reports the retry. OnOpen stores the caller's parameter and
 * starts the entrance animation; a click or a confirm control ends in the same button listener,
 * which calls the stored callback and then closes the form.
 */
#include "ui/FailForm.h"

#include <utility>

#include "platform/core/Transform.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/RectTransform.h"
#include "runtime/CoroutineUtility.h"
#include "ui/DesktopControls.h"
#include "ui/FormAnimation.h"

namespace hitch {

using namespace platform;

void FailForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    if (retryButton) {
        // The listener looks the form up through a Ref, so it does nothing once the form is gone.
        Ref<FailForm> self(this);
        retryButton->OnClick().AddListener([self] {
            FailForm* form = self.Get();
            if (!form) return;
            // Works on a copy, so the function stays alive while it runs even if the callback
            // changes the form's parameter.
            std::function<void()> onComplete = form->openParameter.onComplete;
            if (form->hasOpenParameter_ && onComplete) onComplete();
            form->CloseSelf();
        });
    }
}

void FailForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    GameUIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    DesktopControls::PressOnConfirm(retryButton);
}

void FailForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    // Data of another type, or none, gives null here: the earlier parameter is kept and no
    // animation starts.
    if (const OpenParameter* parameter = std::any_cast<OpenParameter>(&userData)) {
        openParameter = *parameter;
        hasOpenParameter_ = true;
        CoroutineUtility::BindTarget(CoroutineUtility::StartCoroutine(OpenAnimationCoroutine()), this);
    }
}

Routine FailForm::OpenAnimationCoroutine() {
    Transform* button = retryButton ? retryButton->GetTransform() : nullptr;
    // Both are shrunk before the first wait, otherwise the button would show at its old size while
    // the title grows. The two stages take 0.4 s each, one after the other.
    if (titleRoot) titleRoot->SetLocalScale(Vector3::zero());
    if (button) button->SetLocalScale(Vector3::zero());
    {
        Routine grow = FormAnimation::GrowToFullSize(titleRoot, GrowDuration);
        co_yield std::move(grow);
    }
    {
        Routine grow = FormAnimation::GrowToFullSize(button, GrowDuration);
        co_yield std::move(grow);
    }
}

}  // namespace hitch
