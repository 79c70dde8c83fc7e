/*
 * Turns pointer events into a pressed state, a tint and a click: down and up only change the flag
 * that CurrentTint reads, while listeners are invoked through Press alone, which checks again that
 * the button may be used.
 */
#include "platform/uikit/Button.h"

#include "platform/uikit/Graphic.h"

namespace hitch::platform {

void Button::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = Ref<Graphic>(g);
}

Color Button::CurrentTint() const {
    if (!interactable_) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::Press() {
    if (interactable_ && IsActiveAndEnabled()) onClick_.Invoke();
}

bool Button::HandlesEvent(EventTriggerType type) const {
    return type == EventTriggerType::PointerClick || type == EventTriggerType::PointerDown ||
           type == EventTriggerType::PointerUp;
}

void Button::OnEvent(EventTriggerType type, PointerEventData& /*data*/) {
    switch (type) {
        case EventTriggerType::PointerDown:
            // A press while not interactable leaves the flag false, so enabling the button in
            // mid-press does not show the pressed tint.
            pressed_ = interactable_;
            break;
        case EventTriggerType::PointerUp:
            pressed_ = false;
            break;
        case EventTriggerType::PointerClick:
            Press();
            break;
        default:
            break;
    }
}

}  // namespace hitch::platform
