/*
 * Checks the way from gamepad events to the game's desktop controls. The first tests queue events
 * straight into Input; the last goes through SDL with a virtual controller. Queued events take
 * effect at BeginFrame, so tests queue, begin a frame and then read either Input or
 * DesktopControls.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/SdlGamepads.h"
#include "ui/DesktopControls.h"

namespace gamepad_input_test {

using namespace hitch::platform;
using hitch::DesktopControls;

namespace {

class GamepadInputTest : public ::testing::Test {
protected:
    // Input is static state, so pads left by one test would show up in the next without a reset on
    // both sides.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// Hands SDL's queued events to the seam, then starts a frame.
void Pump() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) SdlGamepads::HandleEvent(e);
    // Must come after the queue is drained, so that the events just handed over count in this
    // frame.
    Input::BeginFrame();
}

}  // namespace

TEST_F(GamepadInputTest, PadsComeAndGoAndTakeWhatTheyHeldWithThem) {
    // Two pads with their own ids, so that what one of them holds can later be taken away without
    // touching the other.
    Input::QueueGamepadAdded(7);
    Input::QueueGamepadAdded(9);
    Input::QueueGamepadButton(7, GamepadButton::A, true);
    Input::QueueGamepadAxis(9, GamepadAxis::LeftX, -0.6f);
    Input::QueueGamepadAxis(7, GamepadAxis::LeftX, 0.3f);
    Input::BeginFrame();
    EXPECT_EQ(Input::GamepadCount(), 2);
    EXPECT_TRUE(Input::GetButton(GamepadButton::A));
    EXPECT_TRUE(Input::GetButtonDown(GamepadButton::A));
    // Compared by size without the sign: 0.6 beats 0.3, and the winner keeps its direction.
    EXPECT_FLOAT_EQ(Input::GetAxis(GamepadAxis::LeftX), -0.6f) << "the pad moving the stick most counts";
    EXPECT_TRUE(DesktopControls::Hold());
    // The steer is not the raw axis. The numbers fit a dead zone of 0.2 with the rest stretched
    // back to full range: (0.6 - 0.2) / 0.8 = 0.5.
    EXPECT_NEAR(DesktopControls::StickSteer(), -0.5f, 1e-6);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetButton(GamepadButton::A));
    EXPECT_FALSE(Input::GetButtonDown(GamepadButton::A)) << "down only on the frame it went down";
    // Unplugging the pad holding A lets go of it; events for a pad that is gone are dropped.
    Input::QueueGamepadRemoved(7);
    Input::QueueGamepadButton(7, GamepadButton::B, true);
    Input::BeginFrame();
    EXPECT_EQ(Input::GamepadCount(), 1);
    EXPECT_FALSE(Input::GetButton(GamepadButton::A));
    EXPECT_FALSE(Input::GetButton(GamepadButton::B));
    // Losing focus lets go of everything the remaining pad holds.
    Input::QueueGamepadAxis(9, GamepadAxis::RightTrigger, 1);
    Input::BeginFrame();
    EXPECT_TRUE(DesktopControls::Hold()) << "a trigger holds";
    EXPECT_TRUE(DesktopControls::HoldPressed());
    Input::BeginFrame();
    EXPECT_TRUE(DesktopControls::Hold());
    EXPECT_FALSE(DesktopControls::HoldPressed()) << "a trigger held on is pressed once";
    // Pad 9 still has its stick at -0.6 and its trigger at 1 here; both must read as released on
    // the next frame although no event says so.
    Input::ReleaseAll();
    Input::BeginFrame();
    EXPECT_FALSE(DesktopControls::Hold());
    EXPECT_EQ(Input::GetAxis(GamepadAxis::LeftX), 0);
}

TEST_F(GamepadInputTest, TheStickHasADeadZoneAndKnobAndConfirmButtonsCountOnce) {
    Input::QueueGamepadAdded(1);
    // Inside the dead zone, so it must steer exactly 0 and not merely a little.
    Input::QueueGamepadAxis(1, GamepadAxis::LeftX, 0.15f);
    Input::QueueGamepadButton(1, GamepadButton::RightShoulder, true);
    Input::QueueGamepadButton(1, GamepadButton::Start, true);
    Input::BeginFrame();
    EXPECT_EQ(DesktopControls::StickSteer(), 0);
    EXPECT_TRUE(DesktopControls::KnobPressed());
    EXPECT_TRUE(DesktopControls::ConfirmPressed());
    Input::QueueGamepadAxis(1, GamepadAxis::LeftX, 1.5f);
    // The shoulder and Start buttons are still down, so a second press reported here would mean
    // that holding counts as pressing.
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(DesktopControls::StickSteer(), 1) << "out-of-range values are clamped";
    EXPECT_FALSE(DesktopControls::KnobPressed());
    EXPECT_FALSE(DesktopControls::ConfirmPressed());
}

TEST_F(GamepadInputTest, AControllerPluggedInDuringARunDrivesAndUnpluggingItLetsGo) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    ASSERT_TRUE(SdlGamepads::Start());
    Pump();
    // A real controller may be connected to the machine running the test, so later counts are
    // compared with this one.
    const int before = Input::GamepadCount();
    // SDL's virtual controller stands in for a real one being plugged in.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    Pump();
    ASSERT_EQ(Input::GamepadCount(), before + 1);
    // SDL finds a joystick by instance id only once it has been opened, so a non-null result shows
    // that the added event led to the pad being opened.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    // 32767 is the top of SDL's signed 16-bit axis range and should steer close to 1.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    Pump();
    EXPECT_TRUE(DesktopControls::Hold());
    EXPECT_TRUE(DesktopControls::KnobPressed());
    EXPECT_NEAR(DesktopControls::StickSteer(), 1, 1e-3);
    // Detached with the buttons still down and the stick still over, so letting go has to come
    // from the removal itself.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    Pump();
    EXPECT_EQ(Input::GamepadCount(), before);
    EXPECT_FALSE(DesktopControls::Hold()) << "unplugged, the pad no longer holds the wheel";
    EXPECT_EQ(DesktopControls::StickSteer(), 0);
    // Stopped before the SDL events subsystem it was started on is closed.
    SdlGamepads::Stop();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace gamepad_input_test
