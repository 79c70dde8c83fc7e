#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/math/Vector2.h"

namespace hitch::platform {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

/// One pointer (a finger or the mouse) as seen this frame. Positions are in pixels with the
/// origin at the bottom left of the screen.
struct Pointer {
    int id = 0;  ///< stable while held; the mouse is id 0, touches 1, 2, …
    Vector2 position;
    Vector2 deltaPosition;  ///< movement since the previous frame
    PointerPhase phase = PointerPhase::Began;
};

/// A raw pointer event as queued by the window or replayed from a file. Scroll is the mouse
/// wheel turned with the mouse at `position`, pressed or not.
enum class PointerEventType { Down, Move, Up, Cancel, Scroll };
struct PointerEvent {
    PointerEvent() = default;
    PointerEvent(PointerEventType type_, int id_, Vector2 position_, Vector2 scrollDelta_ = {})
        : type(type_), id(id_), position(position_), scrollDelta(scrollDelta_) {}

    PointerEventType type = PointerEventType::Down;
    int id = 0;
    Vector2 position;     ///< pixels, origin bottom left
    Vector2 scrollDelta;  ///< wheel notches of a Scroll; y > 0 turned away from the user
};

enum class KeyCode {
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    Backquote,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Up,
    Down,
    Left,
    Right,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftShift,
    RightShift,
    Count
};

/// Game-controller buttons and axes, named after the common layout (A bottom, B right).
enum class GamepadButton { A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, Count };
enum class GamepadAxis { LeftX, LeftY, LeftTrigger, RightTrigger, Count };

/// Pointer and keyboard state for the current frame. Events queued during a frame are
/// applied at the start of the next one, so every reader of a frame sees the same state.
class Input {
public:
    static int PointerCount();
    /// Pointers active this frame (including those that ended this frame), by index.
    static const Pointer& GetPointer(int index);
    static const std::vector<Pointer>& Pointers();
    /// The pointer with this id, or null.
    static const Pointer* FindPointer(int id);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// Wheel notches turned this frame (y > 0 away from the user).
    static Vector2 MouseScrollDelta();
    /// Game controllers: any connected pad counts; an axis reads the pad that moves it most
    /// (sticks -1…1 with +x right and +y down, triggers 0…1).
    static int GamepadCount();
    static bool GetButton(GamepadButton button);
    static bool GetButtonDown(GamepadButton button);
    static float GetAxis(GamepadAxis axis);
    /// Some pad's axis reached `threshold` this frame from below it (a trigger pulled).
    static bool GetAxisRose(GamepadAxis axis, float threshold);

    // Feeding (window backends, replays and tests).
    static void QueuePointer(const PointerEvent& e);
    /// Pointer events queued since the start (or Reset), from every source: a test compares it
    /// with the events the window received to show nothing else fed the game.
    static int64_t QueuedPointerEvents();
    static void QueueKey(KeyCode key, bool down);
    /// Pads are known by a stable id while plugged in; unplugging releases what it held.
    static void QueueGamepadAdded(int pad);
    static void QueueGamepadRemoved(int pad);
    static void QueueGamepadButton(int pad, GamepadButton button, bool down);
    static void QueueGamepadAxis(int pad, GamepadAxis axis, float value);
    /// Releases every held pointer (focus lost).
    static void ReleaseAll();
    /// Applies the queued events; the loop calls this once per frame.
    static void BeginFrame();
    /// Events applied this frame, in order (recording reads them).
    static const std::vector<PointerEvent>& FrameEvents();
    static void Reset();
    static const char* KeyName(KeyCode key);
    static KeyCode KeyFromName(const std::string& name);
};

}  // namespace hitch::platform
