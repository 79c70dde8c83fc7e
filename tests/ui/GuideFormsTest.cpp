#include "UiFormTestSupport.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "runtime/events/OnCarReleaseGuideCompleteEventArgs.h"
#include "ui/BattleForm.h"
#include "ui/GameFormComponents.h"
#include "ui/FirstLevelReleaseGuideForm.h"
#include "ui/SteerWheel.h"

using namespace hitch;
using namespace hitch::platform;

namespace {

class GuideFormsTest : public hitch::test::UiFormFixture {
protected:
    void SetUp() override {
        UiFormFixture::SetUp();
        GameFormComponents::Register();
    }
    Vector2 WheelCentre(BattleForm* battle) {
        return RectTransformUtility::WorldToScreenPoint(camera, battle->steerWheel->touchArea->GetTransform()->Position());
    }
};

}  // namespace

TEST_F(GuideFormsTest, TheReleaseGuideWaitsOnlyForAFingerThatHoldsTheWheel) {
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "wheel held" : "wheel not held");
        auto* battle = Open<BattleForm>(BattleForm::UniqueId());
        ASSERT_NE(battle, nullptr);
        const Vector2 wheel = WheelCentre(battle);
        if (held) {
            Pointer(PointerEventType::Down, 1, wheel);
            Frames(2);
            ASSERT_TRUE(battle->steerWheel->IsTouching());
        }
        hitch::test::EventRecorder<OnCarReleaseGuideCompleteEventArgs> completions(events);
        auto* guide = Open<FirstLevelReleaseGuideForm>(FirstLevelReleaseGuideForm::UniqueId());
        ASSERT_NE(guide, nullptr);
        auto task = guide->StartReleaseGuideAsync();
        if (!held) {
            EXPECT_EQ(Time::TimeScale(), 1) << "never frozen";
        }
        Frames(30);
        if (held) {
            EXPECT_EQ(Time::TimeScale(), 0) << "frozen until the finger lifts";
            EXPECT_FALSE(task.IsCompleted());
            EXPECT_EQ(completions.count, 0);
            Pointer(PointerEventType::Up, 1, wheel);
            Frames(5);
        }
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_EQ(completions.count, 1) << "the same completion as a release";
        EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(FirstLevelReleaseGuideForm::UniqueId()));
        UIUtility::CloseForm(BattleForm::UniqueId());
        Frames(2);
    }
}
