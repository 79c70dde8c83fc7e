#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/uikit/PointerEventData.h"
#include "platform/uikit/UIEvent.h"

namespace hitch::platform {

class FieldReader;

class Graphic;

/// A clickable control. Tints its target graphic while pressed or not interactable
/// (the tint multiplies the graphic's own colour when drawn).
class Button : public Component, public IEventSystemHandler {
public:
    static void Read(Button& component, FieldReader& reader);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    UIEvent<>& OnClick() { return onClick_; }
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g);
    bool IsPressed() const { return pressed_; }
    /// Clicks the button as a pointer click would (keys and pads press buttons this way).
    void Press();
    /// The tint for the current state.
    Color CurrentTint() const;

    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool HandlesEvent(EventTriggerType type) const override;
    void OnEvent(EventTriggerType type, PointerEventData& data) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool interactable_ = true;
    bool pressed_ = false;
    UIEvent<> onClick_;
    Ref<Graphic> targetGraphic_;
};

}  // namespace hitch::platform
