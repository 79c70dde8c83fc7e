#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "UiFormTestSupport.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "platform/uikit/Screen.h"
#include "ui/BattleForm.h"
#include "ui/CommonForm.h"
#include "ui/FailForm.h"
#include "ui/FirstLevelHoldGuideForm.h"
#include "ui/FirstLevelReleaseGuideForm.h"
#include "ui/GameFormComponents.h"
#include "ui/Heart.h"
#include "ui/HeartBar.h"
#include "ui/HomeForm.h"
#include "ui/ShiftKnob.h"
#include "ui/SteerWheel.h"
#include "ui/VictoryForm.h"

namespace form_layout_test {

using namespace hitch;
using namespace hitch::platform;
using hitch::test::EventCameraOf;

namespace {

// The screen pixels a rectangle covers as drawn.
Rect ScreenRect(Transform* t) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (!rt) return {};
    Camera* cam = EventCameraOf(t);
    const Rect r = rt->GetRect();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (Vector2 c : {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMax(), r.yMin()}, Vector2{r.xMin(), r.yMax()},
                      Vector2{r.xMax(), r.yMax()}}) {
        const Vector2 s = RectTransformUtility::WorldToScreenPoint(cam, rt->TransformPoint({c.x, c.y, 0}));
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool Inside(const Rect& inner, const Rect& outer) {
    const float e = 0.5f;  // rounding of the layout
    return inner.xMin() >= outer.xMin() - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMin() >= outer.yMin() - e && inner.yMax() <= outer.yMax() + e;
}

std::string Describe(const Rect& r) {
    return "x " + std::to_string(r.xMin()) + "…" + std::to_string(r.xMax()) + ", y " +
           std::to_string(r.yMin()) + "…" + std::to_string(r.yMax());
}

struct Widget {
    std::string name;
    Rect rect;
};
using Widgets = std::vector<Widget>;

Widget Named(const std::string& name, Transform* t) {
    EXPECT_NE(t, nullptr) << name;
    return {name, t ? ScreenRect(t) : Rect{}};
}

// Every widget lies inside the safe area and clear of every other.
void ExpectApartAndSafe(const Widgets& widgets) {
    const Rect safe = Screen::SafeArea();
    for (size_t i = 0; i < widgets.size(); ++i) {
        const Widget& a = widgets[i];
        EXPECT_GT(a.rect.width, 0) << a.name;
        EXPECT_TRUE(Inside(a.rect, safe))
            << a.name << " at " << Describe(a.rect) << " outside the safe area " << Describe(safe);
        for (size_t j = i + 1; j < widgets.size(); ++j)
            EXPECT_FALSE(Overlap(a.rect, widgets[j].rect))
                << a.name << " at " << Describe(a.rect) << " overlaps " << widgets[j].name << " at "
                << Describe(widgets[j].rect);
    }
}

Widgets operator+(Widgets a, const Widgets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Shape {
    const char* name;
    int width, height;  // pixels
    int topInset;       // pixels the notch takes
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height << " inset " << s.topInset;
}

// Phones of 9:16, of 9:19.5 with a notch, of 9:20 with and without one, and a 3:4 tablet.
class FormLayoutTest : public hitch::test::UiFormFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        // Headless screens have two pixels to the logical unit.
        appConfig.width = GetParam().width / 2;
        appConfig.height = GetParam().height / 2;
        UiFormFixture::SetUp();
        GameFormComponents::Register();
        HeartBar::SetTruckInitialHpSource([] { return 3; });
        if (GetParam().topInset > 0)
            Application::SetSafeAreaOverride(0, 0, static_cast<float>(GetParam().width),
                                             static_cast<float>(GetParam().height - GetParam().topInset));
    }
    void TearDown() override {
        Application::SetSafeAreaOverride(0, 0, 0, 0);
        HeartBar::SetTruckInitialHpSource(nullptr);
        UiFormFixture::TearDown();
    }

    // The heads-up display a level is driven with: the battle form under the coin counter.
    Widgets OpenHud() {
        battle = Open<BattleForm>(BattleForm::UniqueId());
        common = Open<CommonForm>(CommonForm::UniqueId());
        EXPECT_TRUE(battle && common);
        if (!battle || !common) return {};
        Frames(1);
        Widgets hud{Named("level label", battle->GetTransform()->Find("SafeArea/LevelBack")),
                    Named("coin counter", common->GetTransform()->Find("SafeArea/CoinPanel")),
                    Named("wheel", battle->steerWheel->touchArea->GetTransform()),
                    Named("shift knob", battle->shiftKnob->GetTransform())};
        auto* bar = battle->GetGameObject()->GetComponentInChildren<HeartBar>();
        EXPECT_NE(bar, nullptr);
        if (bar) {
            EXPECT_EQ(bar->hearts.size(), 3u);
            for (size_t k = 0; k < bar->hearts.size(); ++k)
                hud.push_back(Named("heart " + std::to_string(k), bar->hearts[k]->GetTransform()));
        }
        return hud;
    }
    Rect Wheel() const { return ScreenRect(battle->steerWheel->wheelRectTransform); }

    // The guide's hand rests on the wheel's rim or inside it.
    void ExpectOnTheWheel(const char* what, Transform* hand) {
        ASSERT_NE(hand, nullptr) << what;
        const Rect wheel = Wheel(), h = ScreenRect(hand);
        const float dx = h.center().x - wheel.center().x, dy = h.center().y - wheel.center().y;
        EXPECT_LE(std::sqrt(dx * dx + dy * dy), wheel.width / 2)
            << what << " at " << Describe(h) << ", wheel at " << Describe(wheel);
    }

    BattleForm* battle = nullptr;
    CommonForm* common = nullptr;
};

}  // namespace

TEST_P(FormLayoutTest, TheHeadsUpDisplayKeepsItsWidgetsApartInsideTheSafeArea) {
    ExpectApartAndSafe(OpenHud());
}

TEST_P(FormLayoutTest, TheHomeFormShowsOnePromptAndOneHandOnTheWheel) {
    const Widgets hud = OpenHud();
    ASSERT_TRUE(battle);
    auto* home = Open<HomeForm>(HomeForm::UniqueId());
    auto* guide = Open<FirstLevelHoldGuideForm>(FirstLevelHoldGuideForm::UniqueId());
    ASSERT_TRUE(home && guide);
    Frames(2);
    Transform* safe = home->GetTransform()->Find("SafeArea");
    ExpectApartAndSafe(hud + Widgets{Named("title", safe->Find("Title")),
                                     Named("subtitle", safe->Find("Subtitle")),
                                     Named("hint", safe->Find("HintBack"))});
    ExpectOnTheWheel("home hand", safe->Find("Hand"));
    ASSERT_NE(guide->contentRoot, nullptr);
    EXPECT_FALSE(guide->contentRoot->ActiveInHierarchy())
        << "the home form's hint and hand stand for the guide's";

    // Once the home form has gone, the guide asks in the hint's place.
    UIUtility::CloseForm(HomeForm::UniqueId());
    Frames(2);
    EXPECT_TRUE(guide->contentRoot->ActiveInHierarchy());
    ExpectApartAndSafe(hud +
                       Widgets{Named("guide prompt", guide->contentRoot->GetTransform()->Find("Bubble"))});
    ExpectOnTheWheel("hold guide hand", guide->handRoot);
}

TEST_P(FormLayoutTest, TheReleaseGuidesHandLiesOnTheWheel) {
    const Widgets hud = OpenHud();
    ASSERT_TRUE(battle);
    auto* guide = Open<FirstLevelReleaseGuideForm>(FirstLevelReleaseGuideForm::UniqueId());
    ASSERT_NE(guide, nullptr);
    Frames(2);
    ExpectApartAndSafe(
        hud + Widgets{Named("release prompt", guide->GetTransform()->Find("SafeArea/Content/Bubble"))});
    ExpectOnTheWheel("release guide hand", guide->handRoot);
}

TEST_P(FormLayoutTest, TheResultFormsKeepTheirButtonsClearOfTheWheelAndTheirBannersClearOfTheCounter) {
    Widgets hud = OpenHud();
    ASSERT_TRUE(battle);
    auto* fail = Open<FailForm>(FailForm::UniqueId(), FailForm::OpenParameter{});
    auto* victory = Open<VictoryForm>(VictoryForm::UniqueId(), VictoryForm::OpenParameter{60, nullptr});
    ASSERT_TRUE(fail && victory);
    Frames(120);  // both pop-ins done
    // A finger still on the wheel when a level ends must not land on a result button.
    ExpectApartAndSafe(hud + Widgets{Named("victory banner", victory->titleRoot),
                                     Named("reward panel", victory->coinRoot),
                                     Named("collect button", victory->gainCoinButton->GetTransform())});
    ExpectApartAndSafe(hud + Widgets{Named("fail banner", fail->titleRoot),
                                     Named("retry button", fail->retryButton->GetTransform())});
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FormLayoutTest,
    ::testing::Values(Shape{"Phone9x16", 1080, 1920, 0}, Shape{"Phone9x20", 1080, 2400, 0},
                      Shape{"NotchedPhone9x19_5", 1080, 2340, 110},
                      Shape{"NotchedPhone9x20", 1080, 2400, 100}, Shape{"Tablet3x4", 1536, 2048, 0}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace form_layout_test
