/*
 * Turns pointer drags, keys and a stick into one clamped wheel angle. Touch handlers and the
 * desktop controls both go through OnPointerDown and OnPointerUp, and the first pointer to press
 * owns the wheel until it is released. Drags change the angle as they arrive; OnUpdate then
 * applies keys or stick, springs an unheld wheel back and sets the rotation from the result. Hold
 * and loosen events mark a change of owner, while the player touch events fire for every press and
 * release on the area.
 */
#include "ui/SteerWheel.h"

#include "camera/CameraPointUtility.h"
#include "platform/core/GameObject.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/math/Mathf.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "runtime/Framework.h"
#include "runtime/events/OnHoldDownSteerWheelEventArgs.h"
#include "runtime/events/OnLoosenSteerWheelEventArgs.h"
#include "runtime/events/OnPlayerTouchDownEventArgs.h"
#include "runtime/events/OnPlayerTouchUpEventArgs.h"
#include "ui/DesktopControls.h"
#include "ui/UIUtility.h"

namespace hitch {

using namespace platform;

void SteerWheel::OnInit(const std::any& userData) {
    StaticUIElement::OnInit(userData);
    // This must be owned by a shared_ptr, because the down and up handlers call shared_from_this()
    // on the data they get. Its own id keeps it apart from real pointers in the id checks.
    desktopPointer = std::make_shared<PointerEventData>();
    desktopPointer->pointerId = DesktopPointerId;
    Ref<SteerWheel> self(this);
    UIUtility::AddEventListener(touchArea, EventTriggerType::PointerDown, [self](PointerEventData& d) {
        if (self) self->OnPointerDown(d);
    });
    UIUtility::AddEventListener(touchArea, EventTriggerType::PointerUp, [self](PointerEventData& d) {
        if (self) self->OnPointerUp(d);
    });
    UIUtility::AddEventListener(touchArea, EventTriggerType::Drag, [self](PointerEventData& d) {
        if (self) self->OnDrag(d);
    });
}

void SteerWheel::OnPointerDown(PointerEventData& data) {
    // The hold event, if this press takes the wheel, is fired before the general touch event. A
    // second finger produces only the touch event.
    HandlePlayerTouchDown(data);
    Events()->Fire(this, OnPlayerTouchDownEventArgs::Create(data.shared_from_this()));
}

void SteerWheel::OnPointerUp(PointerEventData& data) {
    HandlePlayerTouchUp(data);
    Events()->Fire(this, OnPlayerTouchUpEventArgs::Create(data.shared_from_this()));
}

void SteerWheel::OnDrag(PointerEventData& data) {
    HandlePlayerDrag(data);
}

Vector3 SteerWheel::DirectionTo(const PointerEventData& data) const {
    if (!wheelRectTransform) return Vector3::zero();
    auto* parent = dynamic_cast<RectTransform*>(wheelRectTransform->Parent());
    Vector2 local;
    // The direction is measured in the parent's space because the wheel's own space turns with it,
    // which would feed the rotation back into the next drag.
    CameraPointUtility::ScreenPointToLocalPointInRectangle(parent, data.position, local);
    const Vector2 d = local - wheelRectTransform->AnchoredPosition();
    return Vector3(d.x, d.y, 0).normalized();
}

void SteerWheel::HandlePlayerTouchDown(PointerEventData& data) {
    if (currentPointerEventData) return;
    currentPointerEventData = data.shared_from_this();
    // Recording the direction at the press makes the first drag relative to it, so the wheel
    // doesn't jump toward the finger.
    lastDragSteerWheelTransformToDragPointDirection = DirectionTo(data);
    Events()->Fire(this, OnHoldDownSteerWheelEventArgs::Create(data.position));
}

void SteerWheel::HandlePlayerTouchUp(PointerEventData& data) {
    // Only the pointer that took the wheel can release it; lifting another finger changes nothing.
    if (!currentPointerEventData || currentPointerEventData->pointerId != data.pointerId) return;
    currentPointerEventData.reset();
    Events()->Fire(this, OnLoosenSteerWheelEventArgs::Create());
}

void SteerWheel::HandlePlayerDrag(PointerEventData& data) {
    if (!currentPointerEventData || currentPointerEventData->pointerId != data.pointerId) return;
    const Vector3 direction = DirectionTo(data);
    // Turning about the back axis makes clockwise positive: from up (0, 1) to right (1, 0) gives
    // +90. OnUpdate rotates about the same axis, so the wheel follows the finger.
    const float delta =
        Vector3::SignedAngle(lastDragSteerWheelTransformToDragPointDirection, direction, Vector3::back());
    lastDragSteerWheelTransformToDragPointDirection = direction;
    // Adding small steps lets a drag go on past half a turn, and clamping each sum drops the
    // overshoot. With a limit of 100, 90 + 30 gives 100, and dragging back by 10 gives 90 at once.
    accumulateRotateAngle =
        Mathf::Clamp(accumulateRotateAngle + delta, -steerWheelRotateAngleLimit, steerWheelRotateAngleLimit);
}

Vector2 SteerWheel::ScreenCentre() const {
    if (!wheelRectTransform) return Vector2::zero();
    Canvas* canvas = wheelRectTransform->GetGameObject()->GetComponentInParent<Canvas>();
    return RectTransformUtility::WorldToScreenPoint(canvas ? canvas->WorldCamera() : nullptr,
                                                    wheelRectTransform->Position());
}

bool SteerWheel::Reachable(Vector2 at) {
    EventSystem* events = EventSystem::Current();
    if (!events || !touchArea) return false;
    events->RaycastAll(at, hits);
    // Only the first hit counts, so anything else in front of the wheel blocks it. The walk up the
    // parents accepts graphics nested under the touch area.
    if (hits.empty() || !hits.front().gameObject) return false;
    for (const Transform* t = hits.front().gameObject->GetTransform(); t; t = t->Parent())
        if (t->GetGameObject() == touchArea) return true;
    return false;
}

void SteerWheel::UpdateDesktopControls(float elapseSeconds) {
    if (!desktopPointer) return;
    // Holding: a fresh press takes the wheel like a touch down (ignored while a finger holds
    // it), and letting every hold control go releases it like a touch up.
    if (!desktopHolding && DesktopControls::HoldPressed() && Reachable(ScreenCentre())) {
        // This is set even when a finger owns the wheel and the press is ignored. The later
        // release is then harmless to the finger, since the ids differ, and the key must be let go
        // and pressed again to take the wheel.
        desktopHolding = true;
        desktopPointer->position = desktopPointer->pressPosition = ScreenCentre();
        OnPointerDown(*desktopPointer);
    } else if (desktopHolding && !DesktopControls::Hold()) {
        desktopHolding = false;
        OnPointerUp(*desktopPointer);
    }
    // Steering: keys turn the wheel at a steady rate, the stick turns it toward its own angle;
    // both stop at the limit. A finger on the wheel wins over them.
    desktopSteering = false;
    // The steering flag is cleared before this return, so a value from the previous frame can't
    // hold off the spring while a finger owns the wheel.
    if (currentPointerEventData && currentPointerEventData != desktopPointer) return;
    const float limit = steerWheelRotateAngleLimit;
    // Keys go before the stick, and neither needs the wheel to be held. At a frame of 0.05 s, a
    // key value of 1 adds 200 * 0.05 = 10 degrees; a stick at 0.5 aims for 50 degrees and moves at
    // most 20 toward it.
    if (const float keys = DesktopControls::KeySteer(); keys != 0) {
        desktopSteering = true;
        accumulateRotateAngle =
            Mathf::Clamp(accumulateRotateAngle + keys * keySteerSpeed * elapseSeconds, -limit, limit);
    } else if (const float stick = DesktopControls::StickSteer(); stick != 0) {
        desktopSteering = true;
        accumulateRotateAngle =
            Mathf::MoveTowards(accumulateRotateAngle, stick * limit, stickSteerSpeed * elapseSeconds);
    }
}

void SteerWheel::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    // This runs first because it sets desktopSteering, which decides below whether the wheel
    // springs back.
    UpdateDesktopControls(elapseSeconds);
    // A released wheel springs back; so does one that only the keys or a pad hold once they stop turning it.
    const bool fingerHolds = currentPointerEventData && currentPointerEventData != desktopPointer;
    // MoveTowards stops exactly at 0. At 90 degrees per second, a wheel left at 45 is centred
    // after half a second.
    if (!fingerHolds && !desktopSteering)
        accumulateRotateAngle =
            Mathf::MoveTowards(accumulateRotateAngle, 0, steerWheelResetRotateSpeed * elapseSeconds);
    if (wheelRectTransform)
        wheelRectTransform->SetLocalRotation(Quaternion::AngleAxis(accumulateRotateAngle, Vector3::back()));
}

void SteerWheel::OnClose() {
    // Ownership is dropped without a loosen event, and the angle is kept as it stands.
    currentPointerEventData.reset();
    desktopHolding = false;  // a key still down must be pressed again to hold the next level's wheel
}

}  // namespace hitch
