#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/uikit/PointerEventData.h"

namespace hitch::platform {

class FieldReader;

class RectTransform;

/// A scroll view: drags with the pointer and, on the desktop, the mouse wheel move
/// `content` inside `viewport` (the object's own rectangle when null), along the enabled
/// axes. Let go and it glides on, slowing by `decelerationRate`; past an end it either
/// stretches and springs back (elastic), stops dead (clamped) or runs free. Content shorter
/// than the viewport rests at its top (vertical) or left (horizontal) edge. The content must
/// be a direct child of the viewport; put a RectMask2D on the viewport to clip it.
class ScrollRect final : public Component, public IEventSystemHandler {
public:
    static void Read(ScrollRect& component, FieldReader& reader);

    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  ///< seconds to spring back from past an end
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< fraction of the speed kept after one second of gliding
    float scrollSensitivity = 120;    ///< content units per wheel notch

    Vector2 Velocity() const { return velocity_; }  ///< content units per second
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool IsDragging() const { return dragging_; }

    bool HandlesEvent(EventTriggerType type) const override;
    void OnEvent(EventTriggerType type, PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

    /// How far the content, moved by `delta`, must shift to be back inside its bounds.
    Vector2 CalculateOffset(Vector2 delta) const;

private:
    RectTransform* View() const;
    bool LocalPoint(const PointerEventData& data, Vector2 screenPoint, Vector2& local) const;
    void SetContentPosition(Vector2 position);
    static float RubberDelta(float overStretching, float viewSize);

    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 velocity_;
    Vector2 previousPosition_;
    bool hasPreviousPosition_ = false;
};

}  // namespace hitch::platform
