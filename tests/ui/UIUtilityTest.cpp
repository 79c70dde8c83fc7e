/*
 * Tests the static helpers that game code calls to open forms, wait for them, fade the screen,
 * gray out images and listen for pointer events. The asynchronous helpers return tasks that move
 * on only while frames run, so the tests alternate between Frames and looking at the task. Fades
 * are checked with the game's time stopped, and clicks are sent through the fixture's pointer
 * input to a button built on the spot.
 */
#include "UiFormTestSupport.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/EventTrigger.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "ui/BlackForm.h"
#include "ui/HomeForm.h"

namespace ui_utility_test {

using namespace hitch;
using namespace hitch::platform;

namespace {
class UIUtilityTest : public hitch::test::UiFormFixture {};
}  // namespace

TEST_F(UIUtilityTest, WaitingForAFormThatIsOpenOrOpening) {
    const int home = HomeForm::UniqueId();
    UIUtility::OpenForm(home);
    // The form is already loading, so both calls have to join that load. A second open here would
    // be refused as a duplicate.
    auto waiting = UIUtility::OpenFormOrWaitingFormOpen<HomeForm>(home);
    auto waiter = UIUtility::WaitingFormOpen<HomeForm>(home);
    EXPECT_FALSE(waiting.IsCompleted());
    Frames(1);  // loaded and recorded as open in this frame's service update
    EXPECT_FALSE(waiting.IsCompleted());
    // The waiting tasks complete one frame after the form is recorded as open.
    Frames(1);
    ASSERT_TRUE(waiting.IsCompleted());
    ASSERT_TRUE(waiter.IsCompleted());
    HomeForm* form = waiting.await_resume();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(waiter.await_resume(), form);

    // Already open: at once, the same form, no second open.
    auto again = UIUtility::OpenFormOrWaitingFormOpen<HomeForm>(home);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.await_resume(), form);
    // A plain awaited open of an open form faults with the duplicate message.
    auto dup = UIUtility::OpenFormAsync(home);
    ASSERT_TRUE(dup.IsFaulted());
    try {
        dup.await_resume();
        // Reached only if await_resume does not throw, so a missing error fails the test.
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "重复打开UI界面： HomeForm");
    }
}

TEST_F(UIUtilityTest, BlackMaskFadesOnRealTime) {
    auto* black = Open<BlackForm>(BlackForm::UniqueId());
    ASSERT_NE(black, nullptr);
    Image* image = black->blackImage;
    EXPECT_FALSE(image->Enabled());

    // A duration of 0 takes effect within the call. After the pair the image is off again but has
    // kept the black colour.
    UIUtility::ShowBlackMask(0);
    UIUtility::HideBlackMask(0);
    EXPECT_FALSE(image->Enabled());
    EXPECT_EQ(image->GetColor(), Color::black());

    // Paused game: the fade and the wait still run on real time (30 frames of 1/60 s).
    Time::SetTimeScale(0);
    // The colour is cleared so that the black checked at the end can only come from the fade.
    image->SetColor(Color::clear());
    auto shown = UIUtility::ShowBlackMaskAsync(0.5f);
    EXPECT_TRUE(image->Enabled());
    int frames = 0;
    // The limit of 100 frames ends the loop if the wait hangs on the stopped time scale.
    while (!shown.IsCompleted() && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(image->GetColor(), Color::black());  // the fade ran on real time too
    // The time scale is global, so it is put back before the next fade and the tests that follow.
    Time::SetTimeScale(1);

    auto hidden = UIUtility::HideBlackMaskAsync(0.25f);
    // A fade of 0.25 s needs 15 frames, so 20 are enough to finish it.
    Frames(20);
    EXPECT_TRUE(hidden.IsCompleted());
    // Once it has faded out the image is switched off as well, not merely transparent.
    EXPECT_FALSE(image->Enabled());
    EXPECT_NEAR(image->GetColor().a, 0, 1e-4f);

    UIUtility::EnableFullScreenUIBlock(true);
    EXPECT_TRUE(black->block->ActiveSelf());
    UIUtility::EnableFullScreenUIBlock(false);
    EXPECT_FALSE(black->block->ActiveSelf());
}

TEST_F(UIUtilityTest, GrayingUsesTheSharedMaterial) {
    GameObject* go = GameObject::Create<RectTransform>("Icon");
    auto* image = go->AddComponent<Image>();
    // Setting gray to false needs no gray material, so it works before that has been loaded.
    UIUtility::SetGray(image, false);
    EXPECT_EQ(image->GetMaterial(), nullptr);
    UIUtility::SetGray(static_cast<Graphic*>(nullptr), true);  // ignored

    auto load = UIUtility::LoadGrayMaterialAsync();
    for (int i = 0; i < 5 && !load.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(load.IsCompleted());
    load.await_resume();
    ASSERT_NE(UIUtility::GrayMaterial(), nullptr);
    EXPECT_EQ(UIUtility::GrayMaterial()->GetShader()->Name(), "Hitch/UISpriteGray");
    // The list overload must give its graphics the same shared material and not a copy for each.
    std::vector<Graphic*> graphics{image};
    UIUtility::SetGray(&graphics, true);
    EXPECT_EQ(image->GetMaterial(), UIUtility::GrayMaterial());
    UIUtility::SetGray(image, false);
    // Null means that the image has no material of its own, which is the state it started in.
    EXPECT_EQ(image->GetMaterial(), nullptr);
}

TEST_F(UIUtilityTest, ListenersOfOneEventTypeRunInOrder) {
    GameObject* canvasGo = GameObject::Create<RectTransform>("Canvas");
    canvasGo->AddComponent<CanvasScaler>();
    canvasGo->AddComponent<Canvas>();
    GameObject* button = GameObject::Create<RectTransform>("Button", canvasGo->GetTransform());
    // The button is 300 units on a side, so that the presses at (540, 960) below fall well inside
    // it.
    static_cast<RectTransform*>(button->GetTransform())->SetSizeDelta({300, 300});
    button->AddComponent<Image>();
    std::vector<int> order;
    UIUtility::AddEventListener(button, EventTriggerType::PointerClick,
                                [&](PointerEventData&) { order.push_back(1); });
    UIUtility::AddEventListener(button, EventTriggerType::PointerClick,
                                [&](PointerEventData&) { order.push_back(2); });
    // Both listeners sit on one EventTrigger component, each as an entry of its own, and neither
    // replaces the other.
    EXPECT_EQ(button->GetComponent<EventTrigger>()->Triggers().size(), 2u);
    Pointer(PointerEventType::Down, 1, {540, 960});
    Pointer(PointerEventType::Up, 1, {540, 960});
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    UIUtility::RemoveAllEventListener(button);
    Pointer(PointerEventType::Down, 1, {540, 960});
    Pointer(PointerEventType::Up, 1, {540, 960});
    Frames(1);
    // The size is still 2 after another click, so no listener was left to run.
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace ui_utility_test
