#include "ui/SteerWheel.h"

#include "platform/core/GameObject.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/math/Mathf.h"
#include "platform/uikit/RectTransform.h"
#include "runtime/Framework.h"
#include "runtime/events/OnHoldDownSteerWheelEventArgs.h"
#include "runtime/events/OnLoosenSteerWheelEventArgs.h"
#include "runtime/events/OnPlayerTouchDownEventArgs.h"
#include "runtime/events/OnPlayerTouchUpEventArgs.h"
#include "ui/UIUtility.h"
#include "util/CommonUtility.h"

namespace hitch {

using namespace platform;

namespace {
platform::EventService* Events() {
    return Framework::EventService() ? Framework::EventService()
                                     : FrameworkServices::Get<platform::EventService>();
}
}  // namespace

void SteerWheel::OnInit(const std::any& userData) {
    StaticUIElement::OnInit(userData);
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
    CommonUtility::ScreenPointToLocalPointInRectangle(parent, data.position, local);
    const Vector2 d = local - wheelRectTransform->AnchoredPosition();
    return Vector3(d.x, d.y, 0).normalized();
}

void SteerWheel::HandlePlayerTouchDown(PointerEventData& data) {
    if (currentPointerEventData) return;
    currentPointerEventData = data.shared_from_this();
    lastDragSteerWheelTransformToDragPointDirection = DirectionTo(data);
    Events()->Fire(this, OnHoldDownSteerWheelEventArgs::Create(data.position));
}

void SteerWheel::HandlePlayerTouchUp(PointerEventData& data) {
    if (!currentPointerEventData || currentPointerEventData->pointerId != data.pointerId) return;
    currentPointerEventData.reset();
    Events()->Fire(this, OnLoosenSteerWheelEventArgs::Create());
}

void SteerWheel::HandlePlayerDrag(PointerEventData& data) {
    if (!currentPointerEventData || currentPointerEventData->pointerId != data.pointerId) return;
    const Vector3 direction = DirectionTo(data);
    const float delta =
        Vector3::SignedAngle(lastDragSteerWheelTransformToDragPointDirection, direction, Vector3::back());
    lastDragSteerWheelTransformToDragPointDirection = direction;
    accumulateRotateAngle =
        Mathf::Clamp(accumulateRotateAngle + delta, -steerWheelRotateAngleLimit, steerWheelRotateAngleLimit);
}

void SteerWheel::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    if (!currentPointerEventData)
        accumulateRotateAngle =
            Mathf::MoveTowards(accumulateRotateAngle, 0, steerWheelResetRotateSpeed * elapseSeconds);
    if (wheelRectTransform)
        wheelRectTransform->SetLocalRotation(Quaternion::AngleAxis(accumulateRotateAngle, Vector3::back()));
}

void SteerWheel::OnClose() {
    currentPointerEventData.reset();
}

}  // namespace hitch
