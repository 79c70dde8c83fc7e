/*
 * Swaps the icon between two sprites and passes on the button's image and click event; it stores
 * no on/off state, so the caller must track that.
 */
#include "ui/ToggleButton.h"

#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"

namespace hitch {

using namespace platform;

void ToggleButton::On() {
    if (toggleIconImage) toggleIconImage->SetSprite(onSprite);
}
void ToggleButton::Off() {
    if (toggleIconImage) toggleIconImage->SetSprite(offSprite);
}
Image* ToggleButton::ButtonImage() const {
    return button ? button->GetComponent<Image>() : nullptr;
}
// Null when no button is set, so check it before adding a listener.
UIEvent<>* ToggleButton::OnClick() const {
    return button ? &button->OnClick() : nullptr;
}

}  // namespace hitch
