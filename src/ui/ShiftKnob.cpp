/*
 * Keeps the current gear and slides the knob between two slots. The pointer listener and the
 * per-frame key check both end in OnClick, which flips the gear, starts the slide and fires the
 * shift event. The gear changes at once, so listeners hear of it before the slide ends.
 */
#include "ui/ShiftKnob.h"

#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/RectTransform.h"
#include "runtime/Framework.h"
#include "runtime/events/OnKnobShiftEventArgs.h"
#include "ui/DesktopControls.h"
#include "ui/UIUtility.h"

namespace hitch {

using namespace platform;

void ShiftKnob::OnInit(const std::any& userData) {
    StaticUIElement::OnInit(userData);
    Ref<ShiftKnob> self(this);
    UIUtility::AddEventListener(clickArea, EventTriggerType::PointerClick, [self](PointerEventData&) {
        if (self) self->OnClick();
    });
}

// Opening puts the gear back to drive with no slide and fires no shift event, so listeners can't
// count on one for the starting gear.
void ShiftKnob::OnOpen(const std::any& userData) {
    StaticUIElement::OnOpen(userData);
    controlType = CarControlType::Drive;
    if (knobTransform && driveSlotTransform)
        knobTransform->SetAnchoredPosition(driveSlotTransform->AnchoredPosition());
    knobTween.Kill(false);
}

void ShiftKnob::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    if (DesktopControls::KnobPressed()) OnClick();
}

void ShiftKnob::OnClick() {
    controlType = controlType == CarControlType::Drive ? CarControlType::Reverse : CarControlType::Drive;
    // The old slide is stopped first; otherwise two quick clicks would leave two tweens moving the
    // knob to opposite slots.
    knobTween.Kill(false);
    RectTransform* slot = controlType == CarControlType::Drive ? driveSlotTransform : reverseSlotTransform;
    // Without a knob or slot only the slide is skipped; the gear has still changed and the event
    // still goes out.
    if (knobTransform && slot)
        knobTween = Tweens::MoveAnchored(knobTransform, slot->AnchoredPosition(), shiftAnimationDuration);
    platform::EventService* events = platform::Events();
    events->Fire(this, OnKnobShiftEventArgs::Create(controlType));
}

}  // namespace hitch
