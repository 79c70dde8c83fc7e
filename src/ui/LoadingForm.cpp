/*
 * Shows the loading percentage, either at once or through a tween. currentProgress follows the
 * number being shown and targetProgress the one asked for, so a count-up starts from wherever the
 * last one had got to.
 */
#include "ui/LoadingForm.h"

#include <cmath>
#include <cstdio>

#include "platform/math/Mathf.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/Text.h"

namespace hitch {

using namespace platform;

std::string LoadingForm::FormatProgress(int p) {
    // Room for any 32-bit int: 11 characters with the sign, the percent sign and the terminator
    // make 13.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%%", p);
    return buf;
}

void LoadingForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    UpdateProgress(0, 0);
}

void LoadingForm::UpdateProgress(int p, float duration) {
    p = Mathf::Clamp(p, 0, 100);
    targetProgress = p;
    if (duration <= 0) {
        if (progressText) progressText->SetText(FormatProgress(p));
        currentProgress = p;
        return;
    }
    Text* text = progressText;
    // Ends an earlier count-up, which would otherwise write to the same label; the tween below
    // takes the text as its target so that this call finds it.
    if (text) Tweens::Kill(text);
    Ref<LoadingForm> self(this);
    Tweens::Virtual(static_cast<float>(currentProgress), static_cast<float>(p), duration,
                    [self, text](float v) {
                        LoadingForm* form = self.Get();
                        if (!form) return;
                        form->currentProgress = static_cast<int>(std::lround(v));
                        // Writes only while the form still uses the label this tween was started
                        // for.
                        if (text && form->progressText == text)
                            text->SetText(FormatProgress(form->currentProgress));
                    })
        .SetTarget(text ? static_cast<const Object*>(text) : static_cast<const Object*>(this));
}

}  // namespace hitch
