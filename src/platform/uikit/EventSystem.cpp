/*
 * Turns the frame's pointer events into handler calls on UI objects. A hook in the loop's UIInput
 * stage runs Process, which hands each event to Press, MoveTo or Release, or sends a scroll
 * itself; these raycast through the canvases and call handlers through ExecuteEvents. Each
 * pointer's data outlives the frame, because a release depends on what the press and the moves
 * before it stored. The hit, canvas and chain buffers are members reused from call to call.
 */
#include "platform/uikit/EventSystem.h"

#include <algorithm>

#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/ExecuteEvents.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RectMask2D.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"

namespace hitch::platform {

namespace {
EventSystem*& CurrentSlot() {
    static EventSystem* current = nullptr;
    return current;
}
}  // namespace

EventSystem::EventSystem() = default;

EventSystem::~EventSystem() {
    // The hook's lambda captures this, so it must not outlive the object.
    if (hook_ >= 0) PlayerLoop::RemoveHook(hook_);
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

EventSystem* EventSystem::Current() {
    return CurrentSlot();
}

void EventSystem::OnEnable() {
    if (!CurrentSlot()) CurrentSlot() = this;
    if (hook_ < 0)
        hook_ = PlayerLoop::AddHook(LoopStage::UIInput, "EventSystem", [this] {
            // Several systems may be enabled and hooked, but only the one in the slot handles
            // input, so an event is not delivered twice. The slot is filled in OnEnable alone.
            if (CurrentSlot() == this) Process();
        });
}

void EventSystem::OnDisable() {
    if (hook_ >= 0) PlayerLoop::RemoveHook(hook_);
    hook_ = -1;
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

PointerEventData& EventSystem::Data(int pointerId) {
    auto& slot = pointers_[pointerId];
    if (!slot) {
        // Made on a pointer's first event and kept on the heap, so the returned reference stays
        // good when another id is added to the map.
        slot = std::make_shared<PointerEventData>();
        slot->pointerId = pointerId;
    }
    return *slot;
}

PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    PointerEventData* d = GetPointerData(pointerId);
    return d && d->pointerCurrentRaycast.IsValid();
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    Canvas::UpdateAllLayouts();
    Canvas::SortedForDrawing(canvases_);
    // Front to back: the last canvas drawn is hit first.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas* canvas = *it;
        Camera* cam = canvas->EventCamera();
        // Only a camera canvas can cover less than the screen, so only it is tested against its
        // viewport. The edges count as inside.
        if (cam) {
            const Rect px = canvas->PixelRect();
            if (screenPoint.x < px.xMin() || screenPoint.x > px.xMax() || screenPoint.y < px.yMin() ||
                screenPoint.y > px.yMax())
                continue;
        }
        const std::vector<Graphic*>& graphics = canvas->CollectGraphics();
        // Later graphics draw on top, so walking backwards makes the first result the topmost hit,
        // which is the one Raycast keeps.
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic->RaycastTarget() || !graphic->IsVisibleToRaycast()) continue;
            RectTransform* rt = graphic->GetRectTransform();
            if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, cam)) continue;
            if (!graphic->Raycast(screenPoint, cam)) continue;
            if (!RectMask2D::Passes(rt, screenPoint, cam)) continue;
            RaycastResult r;
            r.gameObject = Ref<GameObject>(graphic->GetGameObject());
            r.graphic = graphic;
            r.canvas = canvas;
            r.screenPosition = screenPoint;
            RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, screenPoint, cam, r.worldPosition);
            r.depth = graphic->Depth();
            r.sortingOrder = canvas->SortingOrder();
            r.distance = cam ? Vector3::Distance(cam->GetTransform()->Position(), r.worldPosition) : 0;
            results.push_back(r);
        }
    }
}

void EventSystem::Raycast(PointerEventData& data) {
    RaycastAll(data.position, hits_);
    if (hits_.empty())
        data.pointerCurrentRaycast.Clear();
    else
        data.pointerCurrentRaycast = hits_.front();
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    GameObject* oldEnter = data.pointerEnter.Get();
    if (oldEnter == newEnter) return;
    // Exit the old chain up to the common ancestor, enter the new one below it.
    oldChain_.clear();
    newChain_.clear();
    for (Transform* t = oldEnter ? oldEnter->GetTransform() : nullptr; t; t = t->Parent())
        oldChain_.push_back(t->GetGameObject());
    for (Transform* t = newEnter ? newEnter->GetTransform() : nullptr; t; t = t->Parent())
        newChain_.push_back(t->GetGameObject());
    // If the old chain is C, B, A and the new one D, B, A, the common object is B: C gets an exit,
    // D an enter, and B and A hear nothing. With no common object both whole chains are notified.
    GameObject* common = nullptr;
    for (GameObject* go : oldChain_)
        if (std::find(newChain_.begin(), newChain_.end(), go) != newChain_.end()) {
            common = go;
            break;
        }
    // Handles, not pointers: an exit handler may destroy an object of the enter chain.
    exits_.clear();
    enters_.clear();
    for (GameObject* go : oldChain_) {
        if (go == common) break;
        exits_.emplace_back(go);
    }
    for (GameObject* go : newChain_) {
        if (go == common) break;
        enters_.emplace_back(go);
    }
    // Stored before any handler runs, so handlers already find the new object here. Exits then run
    // from the innermost object outwards and enters from the outermost inwards.
    data.pointerEnter = Ref<GameObject>(newEnter);
    for (auto& go : exits_)
        if (go) ExecuteEvents::Execute(go.Get(), data, EventTriggerType::PointerExit);
    for (auto it = enters_.rbegin(); it != enters_.rend(); ++it)
        if (*it) ExecuteEvents::Execute(it->Get(), data, EventTriggerType::PointerEnter);
}

void EventSystem::Press(PointerEventData& data) {
    data.isPressed = true;
    data.used = false;
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    // Set before the InitializePotentialDrag call below, so a handler there can clear it and have
    // the drag begin on the next move, however short.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    Raycast(data);
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
    data.pressEventCamera = Ref<Camera>(
        data.pointerCurrentRaycast.canvas ? data.pointerCurrentRaycast.canvas->EventCamera() : nullptr);
    HandleEnterExit(data, hit);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(hit, data, EventTriggerType::PointerDown);
    // When nothing takes the PointerDown, the object that would take the click still counts as
    // pressed; otherwise Release would have nothing to click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler(hit, EventTriggerType::PointerClick);
    const float now = Time::UnscaledTime();
    // Quick presses on the same object count 1, 2, 3; another object or a longer gap starts again
    // at 1. Unscaled time keeps this working while the game's time is slowed or stopped.
    if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < multiClickInterval)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = Ref<GameObject>(pressed);
    data.rawPointerPress = Ref<GameObject>(hit);
    // The drag may belong to a different object than the press, such as a scrolling area around a
    // button. MoveTo settles which of them wins.
    data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler(hit, EventTriggerType::Drag));
    if (data.pointerDrag)
        ExecuteEvents::Execute(data.pointerDrag.Get(), data, EventTriggerType::InitializePotentialDrag);
}

void EventSystem::MoveTo(PointerEventData& data, Vector2 position) {
    // Needs the old position, so it comes before the overwrite.
    data.delta = position - data.position;
    data.position = position;
    Raycast(data);
    HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
    if (!data.isPressed || !data.pointerDrag) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        if (!data.useDragThreshold ||
            (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute(data.pointerDrag.Get(), data, EventTriggerType::BeginDrag);
            data.dragging = true;
        }
    }
    if (data.dragging && data.IsPointerMoving()) {
        // A drag cancels the press of another object: it will not be clicked.
        if (data.pointerPress && data.pointerPress.Get() != data.pointerDrag.Get()) {
            ExecuteEvents::Execute(data.pointerPress.Get(), data, EventTriggerType::PointerUp);
            data.eligibleForClick = false;
            data.pointerPress.Reset();
            data.rawPointerPress.Reset();
        }
        ExecuteEvents::Execute(data.pointerDrag.Get(), data, EventTriggerType::Drag);
    }
}

void EventSystem::Release(PointerEventData& data) {
    Raycast(data);
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    // Sent before the click, so a button's listeners find it no longer pressed.
    if (data.pointerPress) ExecuteEvents::Execute(data.pointerPress.Get(), data, EventTriggerType::PointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler(over, EventTriggerType::PointerClick);
    // The object under the pointer must lead to the same click handler as the press, so sliding
    // off a button before letting go cancels its click. A click also rules out a Drop.
    if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute(data.pointerPress.Get(), data, EventTriggerType::PointerClick);
    else if (data.pointerDrag && data.dragging)
        ExecuteEvents::ExecuteHierarchy(over, data, EventTriggerType::Drop);
    data.eligibleForClick = false;
    // Saved before the reset, since the next Press compares against it to count repeated clicks. A
    // press cancelled by a drag leaves it null, and the count starts over.
    data.lastPress = data.pointerPress;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    // Comes after Drop and before the drag fields are cleared, so the handler still sees which
    // object was dragged.
    if (data.pointerDrag && data.dragging)
        ExecuteEvents::Execute(data.pointerDrag.Get(), data, EventTriggerType::EndDrag);
    data.dragging = false;
    data.pointerDrag.Reset();
    data.isPressed = false;
    // A finger that lifts is over nothing any more; the mouse stays where it is.
    if (data.pointerId != 0) HandleEnterExit(data, nullptr);
}

void EventSystem::Process() {
    // Canvases follow the screen and their cameras before anything is hit.
    Canvas::UpdateAllLayouts();
    for (const PointerEvent& e : Input::FrameEvents()) {
        PointerEventData& data = Data(e.id);
        switch (e.type) {
            case PointerEventType::Down:
                // A second Down without an Up between is ignored, so the press in progress keeps
                // its state. Likewise an Up with no press does nothing.
                if (data.isPressed) break;
                data.position = e.position;
                Press(data);
                break;
            case PointerEventType::Move:
                MoveTo(data, e.position);
                break;
            case PointerEventType::Up:
            case PointerEventType::Cancel:
                if (!data.isPressed) break;
                data.delta = e.position - data.position;
                // A release at a new position is played as a move first, so hover, the drag
                // threshold and Drag handlers catch up before Release.
                if (data.delta.sqrMagnitude() > 0) MoveTo(data, e.position);
                Release(data);
                break;
            case PointerEventType::Scroll: {
                // To whatever is under the wheel, whether the button is held or not.
                RaycastAll(e.position, hits_);
                if (hits_.empty()) break;
                data.scrollDelta = e.scrollDelta;
                ExecuteEvents::ExecuteHierarchy(hits_.front().gameObject.Get(), data,
                                                EventTriggerType::Scroll);
                // Cleared once delivered, so handlers of later events do not see an old scroll
                // amount.
                data.scrollDelta = Vector2::zero();
                break;
            }
        }
    }
}

}  // namespace hitch::platform
