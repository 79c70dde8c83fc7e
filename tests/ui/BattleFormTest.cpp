#include <cmath>

#include "UiFormTestSupport.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "platform/uikit/Text.h"
#include "runtime/events/OnKnobShiftEventArgs.h"
#include "runtime/events/OnPlayerTouchDownEventArgs.h"
#include "runtime/events/OnSteerWheelParameterChanged.h"
#include "ui/BattleForm.h"
#include "ui/ShiftKnob.h"
#include "ui/SteerWheel.h"

namespace battle_form_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

constexpr auto kDown = PointerEventType::Down;
constexpr auto kMove = PointerEventType::Move;
constexpr auto kUp = PointerEventType::Up;

class BattleFormTest : public hitch::test::UiFormFixture {
protected:
    void SetUp() override {
        UiFormFixture::SetUp();
        form = Open<BattleForm>(BattleForm::UniqueId());
        ASSERT_NE(form, nullptr);
        wheel = form->steerWheel;
        Frames(1);
        // The wheel's centre on screen, and a point at a given angle around it (0° = up,
        // clockwise positive) in screen pixels.
        RectTransform* w = wheel->wheelRectTransform;
        centre = RectTransformUtility::WorldToScreenPoint(camera, w->Position());
    }
    Vector2 Around(float degrees, float radius = 200) const {
        const float r = degrees * Mathf::Deg2Rad;
        return {centre.x + radius * std::sin(r), centre.y + radius * std::cos(r)};
    }

    BattleForm* form = nullptr;
    SteerWheel* wheel = nullptr;
    Vector2 centre;
};

}  // namespace

TEST_F(BattleFormTest, DraggingTheWheelSteersEveryFrame) {
    hitch::test::EventRecorder<OnSteerWheelParameterChanged> changes(events);
    float angle = 0, normalized = 0;
    CarControlType type = CarControlType::None;
    bool reverse = true;
    changes.inspect = [&](const OnSteerWheelParameterChanged& e) {
        angle = e.SteerWheelRotateAngle();
        normalized = e.SteerWheelRotateAngleNormalized();
        type = e.CarControlType();
        reverse = e.IsInReverseGear();
    };
    EXPECT_NEAR(centre.x, 540, 1);  // bottom centre of the screen
    EXPECT_LT(centre.y, 700);

    Pointer(kDown, 1, Around(0));
    Frames(2);  // handled the frame after it was fired
    EXPECT_TRUE(wheel->IsTouching());
    EXPECT_EQ(type, CarControlType::Drive);
    EXPECT_FALSE(reverse);
    EXPECT_NEAR(angle, 0, 1e-3f);

    // A quarter turn clockwise in steps, one step a frame; one event every frame.
    const int before = changes.count;
    for (int a = 10; a <= 90; a += 10) {
        Pointer(kMove, 1, Around(static_cast<float>(a)));
        Frames(1);
    }
    Frames(1);
    EXPECT_EQ(changes.count - before, 10);
    EXPECT_NEAR(angle, 90, 0.1f);
    EXPECT_NEAR(normalized, 0.9f, 1e-3f);
    EXPECT_NEAR(wheel->AccumulateRotateAngle(), 90, 0.1f);

    // Past the limit the wheel stops at 100°, and turning back moves it at once.
    Pointer(kMove, 1, Around(150));
    Frames(1);
    EXPECT_NEAR(wheel->AccumulateRotateAngle(), 100, 1e-3f);
    Pointer(kMove, 1, Around(130));
    Frames(1);
    EXPECT_NEAR(wheel->AccumulateRotateAngle(), 80, 0.1f);
    // Counter-clockwise is negative.
    for (int a = 100; a >= -60; a -= 20) {
        Pointer(kMove, 1, Around(static_cast<float>(a)));
        Frames(1);
    }
    EXPECT_NEAR(wheel->AccumulateRotateAngle(), -100, 1e-3f);

    // A second finger on the wheel neither takes it nor turns it.
    hitch::test::EventRecorder<OnPlayerTouchDownEventArgs> touches(events);
    Pointer(kDown, 2, Around(0, 150));
    Frames(1);
    Pointer(kMove, 2, Around(90, 150));
    Frames(1);
    Pointer(kUp, 2, Around(90, 150));
    Frames(2);
    EXPECT_EQ(touches.count, 1);
    EXPECT_TRUE(wheel->IsTouching());
    EXPECT_NEAR(wheel->AccumulateRotateAngle(), -100, 1e-3f);

    // Released: braking at once, and back to centre at 90°/s (100° in about 1.1 s).
    Pointer(kUp, 1, Around(-60));
    Frames(1);
    EXPECT_FALSE(wheel->IsTouching());
    Frames(1);
    EXPECT_EQ(type, CarControlType::Brake);
    Frames(60);
    EXPECT_NEAR(wheel->AccumulateRotateAngle(), -100 + 90.0f * 62 / 60, 0.5f);
    Frames(10);
    EXPECT_NEAR(wheel->AccumulateRotateAngle(), 0, 1e-4f);
    EXPECT_NEAR(angle, 0, 1e-4f);
    // The wheel image follows the angle: clockwise on screen for positive angles.
    EXPECT_TRUE(wheel->wheelRectTransform->LocalRotation() == Quaternion::identity());
}

TEST_F(BattleFormTest, TheKnobTogglesGearsWithItsEvent) {
    ShiftKnob* knob = form->shiftKnob;
    hitch::test::EventRecorder<OnKnobShiftEventArgs> shifts(events);
    std::vector<CarControlType> seen;
    shifts.inspect = [&](const OnKnobShiftEventArgs& e) { seen.push_back(e.ControlType()); };
    const Vector2 knobAt =
        RectTransformUtility::WorldToScreenPoint(camera, knob->clickArea->GetTransform()->Position());
    Pointer(kDown, 1, knobAt);
    Pointer(kUp, 1, knobAt);
    Frames(1);
    EXPECT_EQ(knob->ControlType(), CarControlType::Reverse);
    Pointer(kDown, 1, knobAt);
    Pointer(kUp, 1, knobAt);
    Frames(2);
    EXPECT_EQ(knob->ControlType(), CarControlType::Drive);
    EXPECT_EQ(seen, (std::vector<CarControlType>{CarControlType::Reverse, CarControlType::Drive}));
    Frames(40);
    EXPECT_TRUE(knob->knobTransform->AnchoredPosition() == knob->driveSlotTransform->AnchoredPosition());

    // Reverse held: the event reports Reverse; released it brakes but keeps the gear.
    hitch::test::EventRecorder<OnSteerWheelParameterChanged> changes(events);
    CarControlType type = CarControlType::None;
    bool reverse = false;
    changes.inspect = [&](const OnSteerWheelParameterChanged& e) {
        type = e.CarControlType();
        reverse = e.IsInReverseGear();
    };
    Pointer(kDown, 1, knobAt);
    Pointer(kUp, 1, knobAt);
    Pointer(kDown, 2, Around(0));
    Frames(2);
    EXPECT_EQ(type, CarControlType::Reverse);
    Pointer(kUp, 2, Around(0));
    Frames(2);
    EXPECT_EQ(type, CarControlType::Brake);
    EXPECT_TRUE(reverse);
}

TEST_F(BattleFormTest, ShowsTheLevelNumber) {
    EXPECT_EQ(form->levelText->GetText(), "LEVEL 1");
    EXPECT_EQ(BattleForm::LevelLabel(12), "LEVEL 12");
}

TEST_F(BattleFormTest, KeysHoldTurnAndShiftAsTouchesDo) {
    hitch::test::EventRecorder<OnSteerWheelParameterChanged> changes(events);
    hitch::test::EventRecorder<OnPlayerTouchDownEventArgs> touches(events);
    hitch::test::EventRecorder<OnKnobShiftEventArgs> shifts(events);
    CarControlType type = CarControlType::None;
    bool reverse = false;
    changes.inspect = [&](const OnSteerWheelParameterChanged& e) {
        type = e.CarControlType();
        reverse = e.IsInReverseGear();
    };
    auto key = [](KeyCode k, bool down) { Input::QueueKey(k, down); };

    key(KeyCode::Space, true);
    Frames(2);
    EXPECT_TRUE(wheel->IsTouching());
    EXPECT_EQ(touches.count, 1) << "holding by key is a touch on the wheel";
    EXPECT_EQ(type, CarControlType::Drive);
    // A second hold key and a finger change nothing while the key holds the wheel.
    key(KeyCode::W, true);
    Pointer(kDown, 1, Around(0));
    Frames(2);
    EXPECT_EQ(touches.count, 2);  // the finger's touch is still reported
    Pointer(kUp, 1, Around(0));
    key(KeyCode::W, false);
    Frames(2);
    EXPECT_TRUE(wheel->IsTouching()) << "Space still holds";

    // Right turns clockwise at the key rate and stops at the limit; A turns back.
    key(KeyCode::Right, true);
    Frames(15);
    EXPECT_NEAR(wheel->AccumulateRotateAngle(), wheel->keySteerSpeed * 15 / 60, 1);
    Frames(60);
    EXPECT_NEAR(wheel->AccumulateRotateAngle(), 100, 1e-3f);
    key(KeyCode::Right, false);
    key(KeyCode::A, true);
    Frames(1);
    EXPECT_LT(wheel->AccumulateRotateAngle(), 100);
    key(KeyCode::A, false);
    // No steering key: the wheel springs back at the release rate even while held.
    Frames(1);
    const float from = wheel->AccumulateRotateAngle();
    Frames(30);
    EXPECT_NEAR(wheel->AccumulateRotateAngle(), from - 90.0f * 30 / 60, 0.5f);

    // R switches the knob as a click does; letting go of the key brakes and keeps the gear.
    key(KeyCode::R, true);
    Frames(2);
    EXPECT_EQ(form->shiftKnob->ControlType(), CarControlType::Reverse);
    EXPECT_EQ(shifts.count, 1);
    EXPECT_EQ(type, CarControlType::Reverse);
    key(KeyCode::R, false);
    key(KeyCode::Space, false);
    Frames(2);
    EXPECT_FALSE(wheel->IsTouching());
    EXPECT_EQ(type, CarControlType::Brake);
    EXPECT_TRUE(reverse);
    key(KeyCode::Tab, true);
    Frames(2);
    EXPECT_EQ(form->shiftKnob->ControlType(), CarControlType::Drive);
    key(KeyCode::Tab, false);
    Frames(1);
}

}  // namespace battle_form_test
