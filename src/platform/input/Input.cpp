/*
 * Gathers pointer, key and gamepad events in queues and turns them into a snapshot for the frame,
 * which the getters read. The Queue calls only append; BeginFrame applies the queues in order and
 * empties them, so what the getters return stays put until the next BeginFrame or Reset. All of it
 * lives in one static InputState without locks, so queueing and reading must not run at the same
 * time on different threads. Down and up flags last one frame, while held state carries over.
 * ReleaseAll also works through the queues, so its releases show at the next BeginFrame.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace hitch::platform {

namespace {

constexpr size_t kButtons = static_cast<size_t>(GamepadButton::Count);
constexpr size_t kAxes = static_cast<size_t>(GamepadAxis::Count);

struct Pad {
    int id = 0;
    std::array<bool, kButtons> held{};
    std::array<float, kAxes> axes{};
    std::array<float, kAxes> previousAxes{};  ///< at the end of the last frame
};

// One queued controller change; `kind` says which of the fields count.
struct PadEvent {
    enum Kind { Added, Removed, Button, Axis } kind = Added;
    int pad = 0;
    int index = 0;
    // For an axis its position, for a button 1 when pressed and 0 when released.
    float value = 0;
};

struct InputState {
    std::vector<Pointer> pointers;  // this frame's view
    std::vector<PointerEvent> queue;
    // A running total: BeginFrame empties the queue but does not lower this.
    int64_t queuedPointers = 0;
    std::vector<PointerEvent> frameEvents;
    std::vector<std::pair<KeyCode, bool>> keyQueue;
    Vector2 scrollDelta;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> down{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> up{};
    std::vector<Pad> pads;
    std::vector<PadEvent> padQueue;
    // One set for all pads together, unlike the held buttons, which each pad keeps for itself.
    std::array<bool, kButtons> buttonDown{};
};

InputState& S() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static InputState s;
    return s;
}

Pad* FindPad(int id) {
    for (auto& p : S().pads)
        if (p.id == id) return &p;
    return nullptr;
}

void ApplyPadEvents() {
    auto& s = S();
    s.buttonDown.fill(false);
    // Saved before the queue is applied, since GetAxisRose compares last frame's value with the
    // new one.
    for (auto& p : s.pads) p.previousAxes = p.axes;
    for (const PadEvent& e : s.padQueue) {
        // Looked up for each event, because adding or removing a pad can move the others in the
        // vector.
        Pad* pad = FindPad(e.pad);
        switch (e.kind) {
            case PadEvent::Added:
                // A second Added for a known id changes nothing, so its held buttons and axes
                // survive.
                if (!pad) s.pads.push_back({e.pad, {}, {}, {}});
                break;
            case PadEvent::Removed:
                std::erase_if(s.pads, [&](const Pad& p) { return p.id == e.pad; });
                break;
            case PadEvent::Button: {
                if (!pad) break;
                const bool down = e.value != 0;
                // Only the step from released to held counts as a press. A press and release in
                // the same frame still leave buttonDown set, though held ends up false.
                if (down && !pad->held[static_cast<size_t>(e.index)])
                    s.buttonDown[static_cast<size_t>(e.index)] = true;
                pad->held[static_cast<size_t>(e.index)] = down;
                break;
            }
            case PadEvent::Axis:
                if (pad) pad->axes[static_cast<size_t>(e.index)] = e.value;
                break;
        }
    }
    s.padQueue.clear();
}

// Indexed by KeyCode, so the names must follow the enum's order. The assert below catches a
// missing or extra name, but not two that are swapped.
const char* const kKeyNames[] = {
    "None",   "Escape", "Space",  "Return", "Backspace", "Tab",       "Backquote", "F1",     "F2",
    "F3",     "F4",     "F5",     "F6",     "F7",        "F8",        "F9",        "F10",    "F11",
    "F12",    "Up",     "Down",   "Left",   "Right",     "A",         "B",         "C",      "D",
    "E",      "F",      "G",      "H",      "I",         "J",         "K",         "L",      "M",
    "N",      "O",      "P",      "Q",      "R",         "S",         "T",         "U",      "V",
    "W",      "X",      "Y",      "Z",      "Alpha0",    "Alpha1",    "Alpha2",    "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",    "LeftShift", "RightShift"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));

// Passes over ended pointers, so an id that is released and pressed again within one frame gets a
// new entry beside the ended one.
Pointer* FindMutable(int id) {
    for (auto& p : S().pointers)
        if (p.id == id && p.phase != PointerPhase::Ended && p.phase != PointerPhase::Canceled) return &p;
    return nullptr;
}

}  // namespace

int Input::PointerCount() {
    return static_cast<int>(S().pointers.size());
}
const Pointer& Input::GetPointer(int index) {
    // A bad index throws std::out_of_range; a negative one becomes a huge size_t and throws too.
    return S().pointers.at(static_cast<size_t>(index));
}
const std::vector<Pointer>& Input::Pointers() {
    return S().pointers;
}

// Unlike FindMutable, this also finds pointers that ended this frame. If an id has two entries,
// the older one is returned.
const Pointer* Input::FindPointer(int id) {
    for (auto& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

bool Input::GetKeyDown(KeyCode key) {
    return S().down[static_cast<size_t>(key)];
}
bool Input::GetKey(KeyCode key) {
    return S().held[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return S().up[static_cast<size_t>(key)];
}
Vector2 Input::MouseScrollDelta() {
    return S().scrollDelta;
}

int Input::GamepadCount() {
    return static_cast<int>(S().pads.size());
}

bool Input::GetButton(GamepadButton button) {
    for (auto& p : S().pads)
        if (p.held[static_cast<size_t>(button)]) return true;
    return false;
}

bool Input::GetButtonDown(GamepadButton button) {
    return S().buttonDown[static_cast<size_t>(button)];
}

float Input::GetAxis(GamepadAxis axis) {
    float best = 0;
    for (auto& p : S().pads) {
        const float v = p.axes[static_cast<size_t>(axis)];
        // The value furthest from zero wins and keeps its sign: -0.8 on one pad and 0.5 on another
        // give -0.8.
        if (std::abs(v) > std::abs(best)) best = v;
    }
    return best;
}

// True only in the frame of the crossing, which has to happen on a single pad. With a threshold of
// 0.5, going from 0.3 to 0.6 counts, and staying at 0.6 does not.
bool Input::GetAxisRose(GamepadAxis axis, float threshold) {
    const auto a = static_cast<size_t>(axis);
    for (auto& p : S().pads)
        if (p.previousAxes[a] < threshold && p.axes[a] >= threshold) return true;
    return false;
}

void Input::QueueGamepadAdded(int pad) {
    S().padQueue.push_back({PadEvent::Added, pad, 0, 0});
}
void Input::QueueGamepadRemoved(int pad) {
    S().padQueue.push_back({PadEvent::Removed, pad, 0, 0});
}

void Input::QueueGamepadButton(int pad, GamepadButton button, bool down) {
    // Count is the size of the held array, so as an index it would lie just past the end.
    if (button == GamepadButton::Count) return;
    S().padQueue.push_back({PadEvent::Button, pad, static_cast<int>(button), down ? 1.0f : 0.0f});
}

void Input::QueueGamepadAxis(int pad, GamepadAxis axis, float value) {
    if (axis == GamepadAxis::Count) return;
    S().padQueue.push_back({PadEvent::Axis, pad, static_cast<int>(axis), std::clamp(value, -1.0f, 1.0f)});
}

void Input::QueuePointer(const PointerEvent& e) {
    auto& s = S();
    s.queue.push_back(e);
    ++s.queuedPointers;
}
int64_t Input::QueuedPointerEvents() {
    return S().queuedPointers;
}
void Input::QueueKey(KeyCode key, bool isDown) {
    S().keyQueue.emplace_back(key, isDown);
}

void Input::ReleaseAll() {
    auto& s = S();
    // Pointers still held after the queued events are released at their last position.
    std::vector<std::pair<int, Vector2>> held;
    for (auto& p : s.pointers)
        if (p.phase != PointerPhase::Ended && p.phase != PointerPhase::Canceled)
            held.emplace_back(p.id, p.position);
    // Follows the waiting events as well, so a press that BeginFrame has not seen yet is also
    // released. A pointer held at (10, 10) with a move to (20, 10) waiting is released at (20,
    // 10).
    for (auto& e : s.queue) {
        auto it = std::find_if(held.begin(), held.end(), [&](auto& h) { return h.first == e.id; });
        if (e.type == PointerEventType::Down) {
            if (it == held.end()) held.emplace_back(e.id, e.position);
        } else if (it != held.end()) {
            if (e.type == PointerEventType::Move)
                it->second = e.position;
            else
                held.erase(it);
        }
    }
    for (auto& [id, pos] : held) s.queue.push_back({PointerEventType::Up, id, pos});
    // These go behind whatever is already queued, so the release is the last event for each such
    // key.
    for (size_t k = 0; k < s.held.size(); ++k)
        if (s.held[k]) s.keyQueue.emplace_back(static_cast<KeyCode>(k), false);
    for (auto& pad : s.pads) {
        for (size_t b = 0; b < kButtons; ++b)
            if (pad.held[b]) s.padQueue.push_back({PadEvent::Button, pad.id, static_cast<int>(b), 0});
        // Sent for every axis without a check, as a 0 for an axis at rest changes nothing.
        for (size_t a = 0; a < kAxes; ++a)
            s.padQueue.push_back({PadEvent::Axis, pad.id, static_cast<int>(a), 0});
    }
}

void Input::BeginFrame() {
    auto& s = S();
    // Drop pointers that ended last frame; the rest are stationary until an event says otherwise.
    std::erase_if(s.pointers, [](const Pointer& p) {
        return p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled;
    });
    for (auto& p : s.pointers) {
        p.phase = PointerPhase::Stationary;
        p.deltaPosition = Vector2::zero();
    }
    s.frameEvents.clear();
    s.scrollDelta = Vector2::zero();
    for (const PointerEvent& e : s.queue) {
        // Fetched again for each event, since a press adds to the vector and may move its
        // elements.
        Pointer* p = FindMutable(e.id);
        switch (e.type) {
            case PointerEventType::Down:
                if (p) break;  // already held: a duplicate press is ignored
                s.pointers.push_back({e.id, e.position, Vector2::zero(), PointerPhase::Began});
                s.frameEvents.push_back(e);
                break;
            case PointerEventType::Move:
                // Without a held pointer of that id the event is dropped, and stays out of
                // frameEvents too.
                if (!p) break;
                // Several moves in one frame add up: from x = 0 to 3 and then to 10 gives 3 + 7 =
                // 10.
                p->deltaPosition += e.position - p->position;
                p->position = e.position;
                // A pointer that began this frame stays Began even when it also moves, so the
                // press remains visible to readers.
                if (p->phase == PointerPhase::Stationary) p->phase = PointerPhase::Moved;
                s.frameEvents.push_back(e);
                break;
            case PointerEventType::Up:
            case PointerEventType::Cancel:
                if (!p) break;
                p->deltaPosition += e.position - p->position;
                p->position = e.position;
                // The entry stays for this frame so that readers can see the end. A tap that
                // begins and ends within one frame shows here only as Ended, while frameEvents
                // holds both events.
                p->phase = e.type == PointerEventType::Up ? PointerPhase::Ended : PointerPhase::Canceled;
                s.frameEvents.push_back(e);
                break;
            case PointerEventType::Scroll:
                // Scrolling needs no held pointer, so p is not looked at.
                s.scrollDelta += e.scrollDelta;
                s.frameEvents.push_back(e);
                break;
        }
    }
    s.queue.clear();
    s.down.fill(false);
    s.up.fill(false);
    for (auto& [key, isDown] : s.keyQueue) {
        auto k = static_cast<size_t>(key);
        // Compared with held, so a repeated press of a held key sets nothing. A press and release
        // in one frame set both down and up.
        if (isDown && !s.held[k]) s.down[k] = true;
        if (!isDown && s.held[k]) s.up[k] = true;
        s.held[k] = isDown;
    }
    s.keyQueue.clear();
    ApplyPadEvents();
}

const std::vector<PointerEvent>& Input::FrameEvents() {
    return S().frameEvents;
}

void Input::Reset() {
    // Drops queued events, held state and pads without reporting releases, and the pointer total
    // restarts at 0. A pad has to be added again before its events count.
    S() = InputState();
}

const char* Input::KeyName(KeyCode key) {
    auto k = static_cast<size_t>(key);
    // A value outside the table gets the same name as KeyCode::None.
    return k < std::size(kKeyNames) ? kKeyNames[k] : "None";
}

// The match is exact, including case: "F1" is found, while "f1" gives None.
KeyCode Input::KeyFromName(const std::string& name) {
    for (size_t k = 0; k < std::size(kKeyNames); ++k)
        if (name == kKeyNames[k]) return static_cast<KeyCode>(k);
    return KeyCode::None;
}

}  // namespace hitch::platform
