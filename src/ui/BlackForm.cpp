/*
 * Fades a full-screen image to black and back, and switches a blocking object on and off. Opening
 * turns both off. The two are independent, so a caller that wants input stopped during a fade
 * calls EnableBlock itself.
 */
#include "ui/BlackForm.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/Image.h"

namespace hitch {

using namespace platform;

void BlackForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    if (blackImage) blackImage->SetEnabled(false);
    if (block) block->SetActive(false);
}

void BlackForm::ShowBlackMask(float duration) {
    Image* image = blackImage;
    if (!image) return;
    image->SetEnabled(true);
    if (duration <= 0) {
        image->SetColor(Color::black());
        return;
    }
    Tweens::Kill(image);
    // The tween works through a getter and a setter, so SetTarget is what ties it to the image for
    // a later Tweens::Kill to find.
    Tweens::Color([image] { return image->GetColor(); }, [image](Color c) { image->SetColor(c); },
                  Color::black(),
                  duration)
        .SetTarget(image)
        .SetUpdate(true);  // a fade keeps pace with its real-time wait, paused or not
}

void BlackForm::HideBlackMask(float duration) {
    Image* image = blackImage;
    if (!image) return;
    if (duration <= 0) {
        image->SetEnabled(false);
        return;
    }
    Tweens::Kill(image);
    // The image stays enabled until the fade ends; disabling it sooner would cut the fade off.
    Tweens::Color([image] { return image->GetColor(); }, [image](Color c) { image->SetColor(c); },
                  Color(0, 0, 0, 0), duration)
        .SetTarget(image)
        .SetUpdate(true)
        .OnComplete([image] { image->SetEnabled(false); });
}

void BlackForm::EnableBlock(bool isEnable) {
    if (block) block->SetActive(isEnable);
}

}  // namespace hitch
