/*
 * Scrolls a content rectangle inside a view by drag, wheel and glide. Drag events place the
 * content relative to where the press began, while LateUpdate measures its speed from frame to
 * frame. Once the drag ends, LateUpdate uses that speed to glide and brings content that has gone
 * too far back to the edge. CalculateOffset is the common measure of how far the content is out of
 * bounds, and SetContentPosition applies the moves and enforces the locked axes.
 */
#include "platform/uikit/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rect.h"
#include "platform/render/Camera.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"

namespace hitch::platform {

namespace {
constexpr float kStopSpeed = 1;  ///< content units per second below which gliding stops
}

RectTransform* ScrollRect::View() const {
    return viewport ? viewport : dynamic_cast<RectTransform*>(GetTransform());
}

bool ScrollRect::HandlesEvent(EventTriggerType type) const {
    return type == EventTriggerType::InitializePotentialDrag || type == EventTriggerType::BeginDrag ||
           type == EventTriggerType::Drag || type == EventTriggerType::EndDrag ||
           type == EventTriggerType::Scroll;
}

// The press camera is used even for later points of the drag, so the start and current points are
// converted the same way.
bool ScrollRect::LocalPoint(const PointerEventData& data, Vector2 screenPoint, Vector2& local) const {
    RectTransform* view = View();
    return view && RectTransformUtility::ScreenPointToLocalPointInRectangle(
                       *view, screenPoint, data.pressEventCamera.Get(), local);
}

void ScrollRect::OnEvent(EventTriggerType type, PointerEventData& data) {
    if (!content) return;
    switch (type) {
        case EventTriggerType::InitializePotentialDrag:
            velocity_ = Vector2::zero();  // a finger down catches a gliding list
            break;
        case EventTriggerType::BeginDrag:
            // From where the finger went down: the list follows it from the first pixel.
            if (!LocalPoint(data, data.pressPosition, pointerStartLocal_)) return;
            contentStartPosition_ = content->AnchoredPosition();
            dragging_ = true;
            break;
        case EventTriggerType::Drag: {
            // Set only by a BeginDrag whose press point could be converted; without it there is no
            // start position to measure from.
            if (!dragging_) return;
            Vector2 local;
            if (!LocalPoint(data, data.position, local)) return;
            const Vector2 pointerDelta = local - pointerStartLocal_;
            // Worked out from the drag's start each time rather than from the last position, so
            // the damping at the edges does not build up and the content returns in step with the
            // finger.
            Vector2 position = contentStartPosition_ + pointerDelta;
            const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
            position += offset;
            // Adding the offset has put the content exactly on its edge; the elastic mode lets it
            // out again by a damped part of the overshoot. Content dragged 100 too far right has
            // offset -100 and ends up about 48 past the edge in a view 400 wide.
            if (movementType == MovementType::Elastic) {
                const Rect view = View()->GetRect();
                if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
                if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
            } else if (movementType == MovementType::Unrestricted) {
                position -= offset;
            }
            SetContentPosition(position);
            break;
        }
        case EventTriggerType::EndDrag:
            // The velocity is left alone, as LateUpdate glides on from it.
            dragging_ = false;
            break;
        case EventTriggerType::Scroll: {
            // A wheel turned away from the user shows what is above (or, sideways, to the left).
            Vector2 delta = data.scrollDelta;
            if (vertical && !horizontal) delta.x = 0;
            // A plain wheel drives a sideways list too. A notch of y = 1 becomes x = -1, which
            // moves the content right and reveals what lies to the left.
            if (horizontal && !vertical && delta.x == 0) delta.x = -delta.y, delta.y = 0;
            Vector2 position = content->AnchoredPosition();
            position.x -= delta.x * scrollSensitivity;
            position.y -= delta.y * scrollSensitivity;
            // Wheel steps stop at the edge even in elastic mode; only dragging stretches past it.
            if (movementType != MovementType::Unrestricted)
                position += CalculateOffset(position - content->AnchoredPosition());
            velocity_ = Vector2::zero();
            SetContentPosition(position);
            break;
        }
        default:
            break;
    }
}

// Locked axes keep their present value, so callers can compute both axes freely. An unchanged
// position is not written again.
void ScrollRect::SetContentPosition(Vector2 position) {
    const Vector2 now = content->AnchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) content->SetAnchoredPosition(position);
}

// Returns the correction that would bring the content, once moved by delta, back within bounds;
// zero means it is fine. The content's local position is taken as a point in the view's space,
// which holds for an unscaled, unrotated direct child of the view.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    RectTransform* view = View();
    if (!content || !view || movementType == MovementType::Unrestricted) return offset;
    const Rect v = view->GetRect();
    const Rect c = content->GetRect();
    const Vector3 at = content->LocalPosition();
    const float cxMin = at.x + c.xMin() + delta.x, cxMax = at.x + c.xMax() + delta.x;
    const float cyMin = at.y + c.yMin() + delta.y, cyMax = at.y + c.yMax() + delta.y;
    if (horizontal) {
        // Content that fits in the view is held to the left edge; larger content may only not
        // leave a gap on either side.
        if (c.width <= v.width)
            offset.x = v.xMin() - cxMin;
        else if (cxMin > v.xMin())
            offset.x = v.xMin() - cxMin;
        else if (cxMax < v.xMax())
            offset.x = v.xMax() - cxMax;
    }
    if (vertical) {
        // Content that fits is held to the top. For taller content and a view from -100 to 100, a
        // top edge at 80 leaves a gap and gives offset 20.
        if (c.height <= v.height)
            offset.y = v.yMax() - cyMax;
        else if (cyMax < v.yMax())
            offset.y = v.yMax() - cyMax;
        else if (cyMin > v.yMin())
            offset.y = v.yMin() - cyMin;
    }
    return offset;
}

// Damps an overshoot so that it approaches the view size however far the finger goes, keeping its
// sign. For 100 in a view of 400: 100 * 0.55 / 400 = 0.1375, and (1 - 1 / 1.1375) * 400 is about
// 48.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    // Unscaled time keeps lists moving while the game's time is slowed. A zero dt skips the step,
    // and the speed measurement below, which divides by it.
    if (!dragging_ && dt > 0 && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? position.x : position.y;
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            const float o = axis == 0 ? offset.x : offset.y;
            // Each axis is handled alone: one can spring back to its edge while the other still
            // glides.
            if (movementType == MovementType::Elastic && o != 0) {
                p = Mathf::SmoothDamp(p, p + o, v, elasticity, std::numeric_limits<float>::infinity(), dt);
                if (std::fabs(v) < kStopSpeed) v = 0;
            } else if (inertia) {
                // The rate is the share of speed left after one second, and the power makes this
                // independent of frame rate. At rate 0.1, half a second leaves about 0.32 of the
                // speed.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < kStopSpeed) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The glide may have stepped over the edge in this frame. It is pulled back, and only
            // the axis that hit loses its speed.
            const Vector2 back = CalculateOffset(position - content->AnchoredPosition());
            position += back;
            if (back.x != 0) velocity_.x = 0;
            if (back.y != 0) velocity_.y = 0;
        }
        SetContentPosition(position);
    }
    const Vector2 now = content->AnchoredPosition();
    if (dragging_ && inertia && dt > 0 && hasPreviousPosition_) {
        const Vector2 frameVelocity = (now - previousPosition_) / dt;
        // Blending evens out jerky frames: a 0.02 s frame contributes 20 percent, one of 0.1 s or
        // longer replaces the old value. A finger held still brings the speed down, so letting go
        // then does not fling the list.
        velocity_ = Vector2::Lerp(velocity_, frameVelocity, std::min(1.0f, dt * 10));
    }
    // Recorded when not dragging as well, so that a new drag's first measurement covers one frame
    // only.
    previousPosition_ = now;
    hasPreviousPosition_ = true;
}

// Drops the drag and the glide, and forgets the last position so that a move made while disabled
// is not taken for speed.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero();
    hasPreviousPosition_ = false;
}

}  // namespace hitch::platform
