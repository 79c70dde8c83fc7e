#pragma once
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {

class Camera;
class Canvas;
class Graphic;

/// The 17 kinds of UI events, in the engine's order.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    Scroll,
    UpdateSelected,
    Select,
    Deselect,
    Move,
    InitializePotentialDrag,
    BeginDrag,
    EndDrag,
    Submit,
    Cancel,
};
constexpr int kEventTriggerTypeCount = 17;

/// What a raycast hit: the topmost graphic under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;  ///< valid within the frame of the raycast
    Canvas* canvas = nullptr;    ///< valid within the frame of the raycast
    Vector2 screenPosition;      ///< pixels, origin bottom left
    Vector3 worldPosition;
    int depth = 0;
    int sortingOrder = 0;
    float distance = 0;  ///< world units from the event camera (0 without one)
    bool IsValid() const { return static_cast<bool>(gameObject); }
    void Clear() { *this = RaycastResult(); }
};

/// The record of one pointer (finger or mouse) as the event system tracks it. The event
/// system owns one per pointer id for the whole run, so a handler may keep a pointer to it
/// and read it in later frames (its id never changes; the other fields follow the pointer).
/// Records are shared: `shared_from_this()` keeps one alive past the event system.
class PointerEventData : public std::enable_shared_from_this<PointerEventData> {
public:
    int pointerId = 0;
    Vector2 position;       ///< pixels, origin bottom left
    Vector2 delta;          ///< movement since the last event of this pointer
    Vector2 pressPosition;  ///< where the current press began
    Vector2 scrollDelta;    ///< wheel notches, during a Scroll event only
    float clickTime = 0;    ///< unscaled seconds of the last click
    int clickCount = 0;     ///< clicks in quick succession, counting this one
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool isPressed = false;  ///< the pointer is down
    bool used = false;

    Ref<GameObject> pointerEnter;     ///< object the pointer is over (its enter handler)
    Ref<GameObject> pointerPress;     ///< object that took the press
    Ref<GameObject> rawPointerPress;  ///< object hit at press time, handler or not
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;  ///< object receiving drags
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<Camera> pressEventCamera;  ///< the camera of the canvas pressed, null for overlay

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

/// Implemented by components that receive UI events. The event system asks HandlesEvent to
/// find the receiving object (the nearest one up the hierarchy that handles the kind).
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
    virtual bool HandlesEvent(EventTriggerType type) const = 0;
    virtual void OnEvent(EventTriggerType type, PointerEventData& data) = 0;
};

}  // namespace hitch::platform
