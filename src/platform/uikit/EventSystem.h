#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/uikit/PointerEventData.h"

namespace hitch::platform {

class Canvas;

/// Turns this frame's pointer events into UI events, at the UI-input stage of the frame.
/// Each pointer (finger or mouse) is tracked on its own: press, release, click (press and
/// release on the same handler), begin-drag once it moves past the drag threshold, drag,
/// end-drag, drop, and enter/exit as it moves over objects. Raycasts hit graphics of root
/// canvases from the highest sorting order down, nearer planes first among equals, and
/// within a canvas from the last-drawn graphic back. Only what is drawn is hit: a graphic
/// scaled or sized to nothing, or fully transparent, lets the pointer through. One event
/// system is current at a time.
class EventSystem final : public Component {
public:
    EventSystem();
    ~EventSystem() override;
    static EventSystem* Current();

    int pixelDragThreshold = 10;      ///< pixels a press moves before it becomes a drag
    float multiClickInterval = 0.3f;  ///< seconds between clicks that count as one sequence

    /// Every raycast hit under the screen point, topmost first (reused buffer).
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);
    /// The record of a pointer id, if it was ever seen.
    PointerEventData* GetPointerData(int pointerId) const;
    /// Whether a pointer is down over a UI object right now.
    bool IsPointerOverGameObject(int pointerId) const;

    /// Processes this frame's events (the loop calls it; tests may call it directly).
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    PointerEventData& Data(int pointerId);
    void Raycast(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void Press(PointerEventData& data);
    void MoveTo(PointerEventData& data, Vector2 position);
    void Release(PointerEventData& data);

    std::unordered_map<int, std::shared_ptr<PointerEventData>> pointers_;
    std::vector<RaycastResult> hits_;
    std::vector<Canvas*> canvases_;
    std::vector<GameObject*> oldChain_, newChain_;
    std::vector<Ref<GameObject>> exits_, enters_;  ///< HandleEnterExit's buffers, kept for their capacity
    int hook_ = -1;
};

}  // namespace hitch::platform
