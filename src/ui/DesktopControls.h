#pragma once

namespace hitch::platform {
class Button;
}

namespace hitch {

/// The keyboard and game-controller mapping of the driving controls. The wheel, the knob and
/// the result forms read it and act as if touched, so the game sees the same events either way.
///
/// Keys: Left/A and Right/D steer, Up/W or Space hold the wheel, Tab or R switch the knob
/// (D already steers right), Enter presses a result form's main button.
/// Pad: the left stick steers, A or either trigger holds, B or either shoulder switches the knob,
/// A or Start presses a result form's main button.
class DesktopControls final {
public:
    static constexpr float StickDeadZone = 0.2f;
    static constexpr float TriggerThreshold = 0.5f;

    /// Steering from the keys this frame: -1 (left), 0 or 1 (right).
    static float KeySteer();
    /// The left stick's x past the dead zone, rescaled to -1…1 (0 inside it).
    static float StickSteer();
    /// A hold control is down.
    static bool Hold();
    /// A hold control went down this frame.
    static bool HoldPressed();
    /// A knob control went down this frame.
    static bool KnobPressed();
    /// A confirm control went down this frame.
    static bool ConfirmPressed();
    /// Presses `button` as a click would when a confirm control went down; true if it did.
    static bool PressOnConfirm(platform::Button* button);
};

}  // namespace hitch
