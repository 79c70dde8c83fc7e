#include <algorithm>
#include <cmath>

#include "UiFormTestSupport.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "ui/BattleForm.h"
#include "ui/CommonForm.h"
#include "ui/FailForm.h"
#include "ui/GameFormComponents.h"
#include "ui/SteerWheel.h"
#include "ui/VictoryForm.h"

using namespace hitch;
using namespace hitch::platform;

namespace {

Camera* EventCameraOf(Transform* t) {
    for (; t; t = t->Parent())
        if (auto* canvas = t->GetGameObject()->GetComponent<Canvas>()) return canvas->EventCamera();
    return nullptr;
}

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

Vector2 ScreenCentre(Transform* t) {
    return RectTransformUtility::WorldToScreenPoint(EventCameraOf(t), t->Position());
}

class ResultFormsTest : public hitch::test::UiFormFixture {
protected:
    void SetUp() override {
        UiFormFixture::SetUp();
        GameFormComponents::Register();
    }
    void Tap(Vector2 at) {
        Pointer(PointerEventType::Down, 1, at);
        Frames(1);
        Pointer(PointerEventType::Up, 1, at);
        Frames(1);
    }
};

// Screens of 9:16 and of 9:20 (a taller phone), in pixels.
class ResultFormsLayoutTest : public hitch::test::UiFormFixture,
                              public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        // Headless screens have two pixels to the logical unit.
        appConfig.width = GetParam().first / 2;
        appConfig.height = GetParam().second / 2;
        UiFormFixture::SetUp();
        GameFormComponents::Register();
    }
};

}  // namespace

TEST_P(ResultFormsLayoutTest, TheResultButtonsLieClearOfTheSteeringWheelsTouchArea) {
    auto* battle = Open<BattleForm>(BattleForm::UniqueId());
    ASSERT_NE(battle, nullptr);
    Frames(1);
    const Rect wheel = ScreenRect(battle->steerWheel->touchArea->GetTransform());
    ASSERT_GT(wheel.width, 0);
    UIUtility::CloseForm(BattleForm::UniqueId());

    auto* fail = Open<FailForm>(FailForm::UniqueId(), FailForm::OpenParameter{});
    Open<CommonForm>(CommonForm::UniqueId());
    auto* victory = Open<VictoryForm>(VictoryForm::UniqueId(), VictoryForm::OpenParameter{60, nullptr});
    ASSERT_TRUE(fail && victory);
    Frames(120);  // both pop-ins done
    const Rect screen{0, 0, static_cast<float>(Application::ScreenWidth()),
                      static_cast<float>(Application::ScreenHeight())};
    ASSERT_EQ(screen.height, static_cast<float>(GetParam().second));
    for (Transform* button : {fail->retryButton->GetTransform(), victory->gainCoinButton->GetTransform()}) {
        SCOPED_TRACE(button->GetGameObject()->Name());
        const Rect r = ScreenRect(button);
        EXPECT_FALSE(Overlap(r, wheel)) << "button y " << r.yMin() << "…" << r.yMax() << ", wheel y "
                                        << wheel.yMin() << "…" << wheel.yMax();
        EXPECT_TRUE(r.xMin() >= screen.xMin() && r.xMax() <= screen.xMax() && r.yMin() >= screen.yMin() &&
                    r.yMax() <= screen.yMax());
    }
    // Nor do the panels above the collect button cover it.
    EXPECT_FALSE(Overlap(ScreenRect(victory->coinRoot), ScreenRect(victory->gainCoinButton->GetTransform())));
    EXPECT_FALSE(Overlap(ScreenRect(victory->titleRoot), ScreenRect(victory->coinRoot)));
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultFormsLayoutTest,
                         ::testing::Values(std::make_pair(1080, 1920), std::make_pair(1080, 2400)));

TEST_F(ResultFormsTest, RetryCannotBePressedBeforeItHasGrown) {
    int retries = 0;
    auto* fail = Open<FailForm>(FailForm::UniqueId(), FailForm::OpenParameter{[&] { ++retries; }});
    ASSERT_NE(fail, nullptr);
    Transform* button = fail->retryButton->GetTransform();
    ASSERT_EQ(button->LocalScale(), Vector3::zero()) << "the pop-in starts at scale 0";
    Tap(ScreenCentre(button));
    EXPECT_EQ(retries, 0) << "nothing of the button is drawn yet";
    EXPECT_TRUE(UIUtility::IsFormOpened(FailForm::UniqueId()));
    Frames(60);
    ASSERT_EQ(button->LocalScale(), Vector3::one());
    Tap(ScreenCentre(button));
    EXPECT_EQ(retries, 1);
}

TEST_F(ResultFormsTest, TheCoinsCannotBeCollectedBeforeTheButtonHasGrown) {
    Open<CommonForm>(CommonForm::UniqueId());
    auto* victory = Open<VictoryForm>(VictoryForm::UniqueId(), VictoryForm::OpenParameter{60, nullptr});
    ASSERT_NE(victory, nullptr);
    Button* button = victory->gainCoinButton;
    // Tapped through the title's and the panel's pop-in: the button is still at scale 0.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(button->GetTransform()->LocalScale(), Vector3::zero());
        Tap(ScreenCentre(button->GetTransform()));
    }
    EXPECT_TRUE(button->Interactable()) << "no collect started";
    Frames(90);
    Tap(ScreenCentre(button->GetTransform()));
    EXPECT_FALSE(button->Interactable()) << "the grown button collects";
}
