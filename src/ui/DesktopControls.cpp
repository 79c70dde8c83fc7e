/*
 * Turns raw key, button and axis state into the few actions the game asks for. Nothing is stored
 * between calls: each query reads Input afresh, so held and just-pressed answers depend on the
 * frame in which they are asked.
 */
#include "ui/DesktopControls.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/uikit/Button.h"

namespace hitch {

using namespace platform;

namespace {
bool AnyKey(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (Input::GetKey(k)) return true;
    return false;
}
bool AnyKeyDown(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (Input::GetKeyDown(k)) return true;
    return false;
}
// Reaching the threshold counts as held, so a trigger at exactly 0.5 is down.
bool TriggerHeld() {
    return Input::GetAxis(GamepadAxis::LeftTrigger) >= DesktopControls::TriggerThreshold ||
           Input::GetAxis(GamepadAxis::RightTrigger) >= DesktopControls::TriggerThreshold;
}
}  // namespace

float DesktopControls::KeySteer() {
    // Opposite keys cancel to 0, and holding both keys of one side still counts once, so the sum
    // stays within -1 to 1.
    float steer = 0;
    if (AnyKey({KeyCode::Left, KeyCode::A})) steer -= 1;
    if (AnyKey({KeyCode::Right, KeyCode::D})) steer += 1;
    return steer;
}

float DesktopControls::StickSteer() {
    const float x = Input::GetAxis(GamepadAxis::LeftX);
    // Returning here keeps the subtraction below from going negative for small deflections.
    if (std::abs(x) <= StickDeadZone) return 0;
    // Subtracting the dead zone makes steering start from 0 at its edge instead of jumping to 0.2.
    // A stick at -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and the sign is put back to make -0.5.
    return std::copysign((std::abs(x) - StickDeadZone) / (1 - StickDeadZone), x);
}

bool DesktopControls::Hold() {
    return AnyKey({KeyCode::Up, KeyCode::W, KeyCode::Space}) || Input::GetButton(GamepadButton::A) ||
           TriggerHeld();
}

bool DesktopControls::HoldPressed() {
    // A trigger is pressed on the frame it is pulled past the threshold, like a key going down.
    return AnyKeyDown({KeyCode::Up, KeyCode::W, KeyCode::Space}) || Input::GetButtonDown(GamepadButton::A) ||
           Input::GetAxisRose(GamepadAxis::LeftTrigger, TriggerThreshold) ||
           Input::GetAxisRose(GamepadAxis::RightTrigger, TriggerThreshold);
}

bool DesktopControls::KnobPressed() {
    return AnyKeyDown({KeyCode::Tab, KeyCode::R}) || Input::GetButtonDown(GamepadButton::B) ||
           Input::GetButtonDown(GamepadButton::LeftShoulder) ||
           Input::GetButtonDown(GamepadButton::RightShoulder);
}

bool DesktopControls::ConfirmPressed() {
    return Input::GetKeyDown(KeyCode::Return) || Input::GetButtonDown(GamepadButton::A) ||
           Input::GetButtonDown(GamepadButton::Start);
}

bool DesktopControls::PressOnConfirm(Button* button) {
    if (!button || !ConfirmPressed()) return false;
    GameObject* go = button->GetGameObject();
    // A hidden or disabled button swallows nothing: the call returns false and the button's
    // listeners do not run.
    if (!go || !go->ActiveInHierarchy() || !button->Interactable()) return false;
    button->Press();
    return true;
}

}  // namespace hitch
