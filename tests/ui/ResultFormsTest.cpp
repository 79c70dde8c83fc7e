#include "UiFormTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "ui/CommonForm.h"
#include "ui/FailForm.h"
#include "ui/GameFormComponents.h"
#include "ui/VictoryForm.h"

namespace result_forms_test {

using namespace hitch;
using namespace hitch::platform;
using hitch::test::EventCameraOf;

namespace {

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

}  // namespace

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

}  // namespace result_forms_test
