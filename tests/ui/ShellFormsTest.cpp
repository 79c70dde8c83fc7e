/*
 * Opens the loading, coin, battle and home forms inside the UI fixture, steps time by hand with
 * Frames, and checks what their widgets show. Coins and the sound switch go through the
 * GameDataSystem that SetUp creates on an emptied folder, so a test changes the data and then
 * reads the form, or clicks the form and then reads the data. The heart tests replace the static
 * source of the truck's hit points, which TearDown puts back. A derived fixture repeats the setup
 * on a tall screen with a notch to check the safe area.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "UiFormTestSupport.h"
#include "data/GameDataSystem.h"
#include "data/TruckSetting.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Application.h"
#include "platform/framework/ReferencePool.h"
#include "platform/physics/Physics.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "platform/uikit/Text.h"
#include "platform/vcam/VirtualCameraComponents.h"
#include "runtime/events/OnCarGetCollisionDamageEventArgs.h"
#include "services/SoundSystem.h"
#include "ui/BattleForm.h"
#include "ui/BurstItemAnimator.h"
#include "ui/CommonForm.h"
#include "ui/Heart.h"
#include "ui/HeartBar.h"
#include "ui/HomeForm.h"
#include "ui/LoadingForm.h"
#include "ui/RectTransformNotchAdapter.h"
#include "ui/ToggleButton.h"
#include "ui/UIUtility.h"
#include "vehicle/CarEntity.h"
#include "vehicle/VehicleComponents.h"

namespace shell_forms_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

class ShellFormsTest : public hitch::test::UiFormFixture {
protected:
    // Gives the test its own save file, in a folder named after the test, so that tests running
    // side by side do not read each other's coins or sound setting.
    void SetUp() override {
        UiFormFixture::SetUp();
        const std::string dir = ::testing::TempDir() + "hitch-ui-save-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A folder left by an earlier run would bring its save along, and tests here expect to
        // start with 0 coins.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        data = GameDataSystem::Create(dir + "/save.dat", std::vector<uint8_t>{1, 2, 3}, false);
    }
    void TearDown() override {
        // The source is static, so a lambda set by one test would still answer in the next one of
        // the same process.
        HeartBar::SetTruckInitialHpSource(nullptr);
        UiFormFixture::TearDown();
    }
    /// The shipped truck template, not shown.
    static CarEntity* MakeTruck() {
        // Registration comes before the instantiate because a prefab names its components by type,
        // and a name that is not registered cannot be built. Callers assert the returned pointer
        // before they use it.
        VehicleComponents::Register();
        Physics::RegisterComponents();
        RegisterVirtualCameraComponents();
        GameObject* truck = ObjectLoader::InstantiatePrefab("Assets/Game/Entity/Car/Truck_01.prefab");
        return truck->GetComponent<CarEntity>();
    }
    /// What the awaited open of a form fails with, or empty when it opens.
    std::string OpenError(int formType) {
        // Frames are run until the task completes, five at the most. await_resume then rethrows
        // the exception the task holds, and its message becomes the result.
        auto task = UIUtility::OpenFormAsync(formType);
        for (int i = 0; i < 5 && !task.IsCompleted(); ++i) Frames(1);
        try {
            (void)task.await_resume();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    GameDataSystem* data = nullptr;
};

}  // namespace

TEST_F(ShellFormsTest, LoadingShowsATwoDigitPercentage) {
    auto* loading = Open<LoadingForm>(LoadingForm::UniqueId());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->progressText->GetText(), "00%");
    // The cases cover both ends and the padding: -5 is clamped to 0, 250 to 100, and 5 gets a
    // leading zero.
    const std::pair<int, const char*> cases[] = {
        {-5, "00%"}, {5, "05%"}, {70, "70%"}, {100, "100%"}, {250, "100%"}};
    for (auto& [p, shown] : cases) {
        // With a duration of 0 the text changes within the call, so no frame is run before the
        // check.
        loading->UpdateProgress(p, 0);
        EXPECT_EQ(loading->progressText->GetText(), shown);
    }

    // Counting up over 0.3 s passes through values in between and ends on 70.
    loading->UpdateProgress(0, 0);
    // At 1/60 s a frame, 0.3 s takes about 18 frames, so the ten frames of the loop end while the
    // count is still running.
    loading->UpdateProgress(70, 0.3f);
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        seen.push_back(loading->CurrentProgress());
    }
    // seen[3] is the value after the fourth of some 18 frames, so it must lie strictly between the
    // two ends.
    EXPECT_GT(seen[3], 0);
    EXPECT_LT(seen[3], 70);
    // A second count-up while one runs goes on from the value reached.
    const int reached = loading->CurrentProgress();
    loading->UpdateProgress(100, 0.3f);
    Frames(1);
    EXPECT_GE(loading->CurrentProgress(), reached);
    // Thirty frames are more than the 18 the second count needs, so the value must have settled on
    // its target.
    Frames(30);
    EXPECT_EQ(loading->CurrentProgress(), 100);
    EXPECT_EQ(loading->progressText->GetText(), "100%");
}

TEST_F(ShellFormsTest, TheCoinCountPopsWhenItChanges) {
    auto* common = Open<CommonForm>(CommonForm::UniqueId());
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->coinCountText->GetText(), "0");
    // Only the data is changed here; the form has to pick up the new count without being told by
    // the test.
    data->IncreaseCoin(5);
    Frames(1);
    Transform* t = common->coinCountText->GetTransform();
    EXPECT_EQ(common->coinCountText->GetText(), "5");
    // One frame into the pop the scale is still close to its starting value of 0.5.
    EXPECT_LT(t->LocalScale().x, 0.7f);
    Frames(12);
    // This is the scale partway through the first pop. The second change must bring it below this
    // value, which shows that the running pop was replaced and not left to finish.
    const float growing = t->LocalScale().x;
    EXPECT_GT(growing, 0.6f);
    data->IncreaseCoin(1);  // restarts from 0.5
    Frames(1);
    EXPECT_LT(t->LocalScale().x, growing);
    // By now the pop is over, and the text must be back at full size and not stay slightly off.
    Frames(40);
    EXPECT_NEAR(t->LocalScale().x, 1, 1e-4f);
}

// The counter counts up as the icons land; the coins are credited with the last one.
TEST_F(ShellFormsTest, TheCoinBurstCreditsAfterTheLastIconLands) {
    auto* common = Open<CommonForm>(CommonForm::UniqueId());
    ASSERT_NE(common, nullptr);
    int calls = 0;
    // With no coins and no diamonds there is nothing to fly, so the callback runs before the call
    // returns. A caller waiting for it is therefore not left hanging on an empty reward.
    common->BurstCoinAndDiamondAnimation(0, 0, Vector3::zero(), [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(data->Coin(), 0);

    const Vector3 from = common->GetTransform()->Position();
    common->BurstCoinAndDiamondAnimation(60, 0, from, [&] { ++calls; });
    // The last icon leaves after count - 1 intervals and lands a flight later.
    const float burst =
        (common->burstCoinCount - 1) * common->burstCoinSpawnInterval + common->burstCoinAnimTime;
    // With 10 icons, 0.05 s apart and flying for 0.7 s, the burst lasts 9 × 0.05 + 0.7 = 1.15 s,
    // which at 60 frames a second is 69 frames.
    const int frames = static_cast<int>(std::ceil(burst * 60));
    Frames(20);
    EXPECT_GT(common->BurstCoinAnimator()->ItemsOut(), 0);
    std::vector<int> shown;
    // Starts at 20 because that many frames of the burst have already run.
    int frame = 20;
    // The callback of the empty burst already made calls 1, so the loop ends when the second call
    // comes. The limit of twice the expected frames stops it if that call never arrives.
    for (; frame < frames * 2 && calls == 1; ++frame) {
        // Checked before the frame is run, since the frame that ends the loop also credits the
        // coins.
        EXPECT_EQ(data->Coin(), 0) << "credited before the last icon landed, frame " << frame;
        Frames(1);
        const int now = std::stoi(common->coinCountText->GetText());
        // Only changed values are kept, so the size of the list tells how many different numbers
        // the counter went through.
        if (shown.empty() || now != shown.back()) shown.push_back(now);
    }
    EXPECT_GE(frame, frames) << "the icons landed before their flight was over";
    // A sorted list means the counter did not drop back while the icons landed.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GE(shown.size(), 3u) << "the counter counts up in steps";
    EXPECT_EQ(common->coinCountText->GetText(), "60");
    EXPECT_EQ(data->Coin(), 60);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(common->BurstCoinAnimator()->ItemsOut(), 0);
    EXPECT_TRUE(common->BurstCoinAnimator()->IsAnimationComplete());

    // Completing early calls back once; the routine then never does.
    int early = 0;
    common->BurstCoinAnimator()->PlayAnimation(
        10, from, 1, 2, from, 1, 2, 0.7f, 0.05f, [&] { ++early; }, nullptr);
    // Five frames are far less than the 1.15 s this burst needs, so Complete cuts it off with
    // icons still to come.
    Frames(5);
    common->BurstCoinAnimator()->Complete(true);
    // Ninety frames are longer than the full 69-frame burst, so a second callback from the old
    // routine would be counted.
    Frames(90);
    EXPECT_EQ(early, 1);
}

// The pool's items are copies of the whole template: a coin with a ring keeps its ring.
TEST_F(ShellFormsTest, BurstItemsAreCopiesOfTheWholeTemplate) {
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* coin = GameObject::Create<RectTransform>("Coin", canvas->GetTransform());
    coin->AddComponent<Image>();
    GameObject::Create<RectTransform>("Ring", coin->GetTransform())->AddComponent<Image>();
    {
        // The template's transform is handed over, and the copies appear beside it under the
        // canvas. That is why the loop below walks the canvas's children and skips the template.
        BurstItemAnimator burst(static_cast<RectTransform*>(coin->GetTransform()));
        burst.PlayAnimation(2, Vector3::zero(), 0, 0, Vector3(100, 0, 0), 0, 0, 0.5f, 0.05f, nullptr,
                            nullptr);
        // The second item leaves 0.05 s, or 3 frames, after the first, and a flight lasts 0.5 s,
        // or 30 frames. After 6 frames both are in the air.
        Frames(6);
        ASSERT_EQ(burst.ItemsOut(), 2);
        int items = 0;
        for (Transform* t : canvas->GetTransform()->Children())
            if (t->GetGameObject() != coin) {
                ++items;
                EXPECT_NE(t->Find("Ring"), nullptr) << t->GetGameObject()->Name();
                // A copy must not be a raycast target, or an icon in flight could take a press
                // meant for the button beneath it.
                EXPECT_FALSE(t->GetGameObject()->GetComponent<Image>()->RaycastTarget());
            }
        EXPECT_EQ(items, 2);
        // Dispose is called while both items are still flying, so it also covers an animator
        // dropped halfway.
        burst.Dispose();
    }
}

TEST_F(ShellFormsTest, APooledFormsBurstStopsWhenTheFormIsDestroyed) {
    auto* common = Open<CommonForm>(CommonForm::UniqueId());
    ASSERT_NE(common, nullptr);
    int calls = 0;
    common->BurstCoinAndDiamondAnimation(60, 0, Vector3::zero(), [&] { ++calls; });
    Frames(10);
    // Closing a form keeps its instance for reuse, so the Destroy that follows is what really ends
    // it.
    UIUtility::CloseForm(CommonForm::UniqueId());
    Object::Destroy(common->GetGameObject());
    Frames(90);  // nothing touches the dead form (the sanitizer build checks)
    // The credit and the callback belong to the end of the burst, so a burst cut short yields
    // neither.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(data->Coin(), 0);
}

TEST_F(ShellFormsTest, HeartsBreakFromTheRight) {
    auto* battle = Open<BattleForm>(BattleForm::UniqueId());
    ASSERT_NE(battle, nullptr);
    auto* bar = battle->GetGameObject()->GetComponentInChildren<HeartBar>();
    ASSERT_EQ(bar->hearts.size(), 3u);
    // Index 2 is the last of the three hearts, and the next one to break moves down from there.
    EXPECT_EQ(bar->NextHeartIndex(), 2);
    // Builds one letter per heart from left to right, x for broken and o for whole, so "oox" means
    // that only the rightmost is broken.
    auto broken = [&] {
        std::string s;
        for (Heart* h : bar->hearts) s += h->IsBroken() ? 'x' : 'o';
        return s;
    };
    // The fourth event finds no whole heart left and must change nothing, so "xxx" is expected
    // twice.
    for (const char* expected : {"oox", "oxx", "xxx", "xxx"}) {
        events->Fire(nullptr, OnCarGetCollisionDamageEventArgs::Create(0));
        Frames(1);
        EXPECT_EQ(broken(), expected);
    }
    // Reopened for the next level: whole again.
    UIUtility::CloseForm(BattleForm::UniqueId());
    // The pooled instance is opened again, so bar still points to the hearts on show, and opening
    // has to mend them.
    Open<BattleForm>(BattleForm::UniqueId());
    EXPECT_EQ(broken(), "ooo");
}

TEST_F(ShellFormsTest, AHeartCountThatDiffersFromTheTrucksHitPointsIsAnError) {
    // The real truck template's hit points are what the bar checks by default.
    CarEntity* car = MakeTruck();
    ASSERT_TRUE(car && car->CarSetting());
    // With no source set, the bar's figure has to agree with the one in the truck template.
    EXPECT_EQ(HeartBar::TruckInitialHp(), car->CarSetting()->CollisionParameter().InitialHp());
    EXPECT_EQ(HeartBar::TruckInitialHp(), 3);
    // Four hit points against three hearts must make the form refuse to open. The expected message
    // says that the two counts differ and gives both.
    HeartBar::SetTruckInitialHpSource([] { return 4; });
    // The error reaches whoever opens the form, and the form is not open.
    EXPECT_EQ(OpenError(BattleForm::UniqueId()), "车辆血量和UI上心数量不一致。车辆hp 4。 UI心数量3");
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(BattleForm::UniqueId()));
    HeartBar::SetTruckInitialHpSource(nullptr);
    // The form is opened once with matching counts so that a working instance exists and goes to
    // the pool. Its bar is kept for the check after the failed reopen.
    auto* bar = Open<BattleForm>(BattleForm::UniqueId())->GetGameObject()->GetComponentInChildren<HeartBar>();
    HeartBar::SetTruckInitialHpSource([] { return 4; });
    UIUtility::CloseForm(BattleForm::UniqueId());
    // This time the failing open meets an instance that has been opened before, not a new one.
    EXPECT_FALSE(OpenError(BattleForm::UniqueId()).empty());
    // If the failed open had left the bar subscribed, this event would break a heart on a form
    // that is not open.
    events->Fire(nullptr, OnCarGetCollisionDamageEventArgs::Create(0));
    Frames(1);
    for (Heart* h : bar->hearts) EXPECT_FALSE(h->IsBroken());  // it does not listen
}

TEST_F(ShellFormsTest, TheHeartsFollowTheShownTrucksOwnSetting) {
    CarEntity* car = MakeTruck();
    ASSERT_TRUE(car && car->CarSetting());
    // A variant truck with two hit points, shown for the level.
    auto setting = std::make_shared<TruckSetting>();
    // Two hit points differ from both the template's 3 and the bar's three hearts, so the result
    // shows which setting was read.
    setting->collisionParameter.initialHP = 2;
    car->carSetting = setting;
    // The setting is swapped before OnInit and OnShow. OnShow makes this car the shown one, and
    // OnHide ends that.
    car->OnInit({});
    car->OnShow({});
    ASSERT_EQ(CarEntity::Shown(), car);
    // While a truck is shown its own setting takes precedence over the template's.
    EXPECT_EQ(HeartBar::TruckInitialHp(), 2);
    EXPECT_EQ(OpenError(BattleForm::UniqueId()), "车辆血量和UI上心数量不一致。车辆hp 2。 UI心数量3");
    car->OnHide(false, {});
    EXPECT_EQ(CarEntity::Shown(), nullptr);
    // With no truck shown, the lookup falls back to the template's 3.
    EXPECT_EQ(HeartBar::TruckInitialHp(), 3);
}

namespace {

// A phone of 1080 × 2400 pixels whose notch takes the top 100.
class NotchedShellFormsTest : public ShellFormsTest {
protected:
    void SetUp() override {
        // The window size is set before the base SetUp and the safe area after it. Here 540 × 2 =
        // 1080 and 1200 × 2 = 2400 pixels.
        appConfig.width = 540;  // two pixels per point on a headless screen
        appConfig.height = 1200;
        ShellFormsTest::SetUp();
        // The area starts at the bottom edge and is 2300 high, which leaves out the top 100 of the
        // 2400 pixels.
        Application::SetSafeAreaOverride(0, 0, 1080, 2300);
    }
    void TearDown() override {
        // The override is static and would otherwise carry over to the next test.
        Application::SetSafeAreaOverride(0, 0, 0, 0);
        ShellFormsTest::TearDown();
    }
};

}  // namespace

TEST_F(NotchedShellFormsTest, TheHeadsUpDisplayStaysClearOfTheNotch) {
    // A fixed 3 matches the three hearts, so the battle form opens without this test having to
    // make a truck.
    HeartBar::SetTruckInitialHpSource([] { return 3; });
    struct Case {
        int formType;
        const char* topElement;  // what sits highest on the form
    };
    for (Case c : {Case{BattleForm::UniqueId(), "LevelText"}, Case{CommonForm::UniqueId(), "CoinPanel"},
                   Case{HomeForm::UniqueId(), "Title"}}) {
        GameUIFormLogic* form = Open<GameUIFormLogic>(c.formType);
        ASSERT_NE(form, nullptr);
        // Names the form in a failure message, as the same checks run for three of them.
        SCOPED_TRACE(form->GetGameObject()->Name());
        Transform* safe = form->GetTransform()->Find("SafeArea");
        ASSERT_NE(safe, nullptr);
        EXPECT_NE(safe->GetGameObject()->GetComponent<RectTransformNotchAdapter>(), nullptr);
        EXPECT_NE(safe->Find(c.topElement), nullptr) << c.topElement << " sits inside the safe area";
        auto* rt = static_cast<RectTransform*>(safe);
        const float canvasHeight = static_cast<RectTransform*>(form->GetTransform())->GetRect().height;
        EXPECT_NEAR(canvasHeight, 2400, 1);  // the canvas matches the width: one unit per pixel
        // An offset of -100 puts the top edge 100 units below the canvas's top, while the bottom
        // stays at 0. The height that remains is 2400 - 100 = 2300.
        EXPECT_NEAR(rt->OffsetMax().y, -100, 0.5f);
        EXPECT_NEAR(rt->OffsetMin().y, 0, 0.5f);
        EXPECT_NEAR(rt->GetRect().height, 2300, 1);
    }
}

TEST_F(ShellFormsTest, TheSoundSwitchShowsAndFlipsTheSoundAndTheKeysShowOnce) {
    SoundSystem::Create();
    // Whether the keys were shown is remembered across forms, so an earlier test in this process
    // could already have used up the one showing.
    HomeForm::ResetKeyHelp();
    auto* home = Open<HomeForm>(HomeForm::UniqueId());
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->soundToggle, nullptr);
    Image* icon = home->soundToggle->toggleIconImage;
    ASSERT_NE(icon, nullptr);
    Frames(1);
    EXPECT_EQ(icon->GetSprite(), home->soundToggle->onSprite) << "a new player's switch shows on";
    EXPECT_TRUE(home->keyHelpRoot->GetGameObject()->ActiveSelf());
    // The point is worked out from the button's position, so the press still hits it if the layout
    // changes.
    const Vector2 at = RectTransformUtility::WorldToScreenPoint(
        camera, home->soundToggle->button->GetTransform()->Position());
    // A click is a Down and an Up of the same pointer at the same place.
    Pointer(PointerEventType::Down, 1, at);
    Pointer(PointerEventType::Up, 1, at);
    Frames(2);
    // One click must reach the saved setting, the icon and the mixer; the second click below has
    // to bring all three back.
    EXPECT_FALSE(data->SoundOn());
    EXPECT_EQ(icon->GetSprite(), home->soundToggle->offSprite);
    EXPECT_EQ(AudioMixer::MasterVolume(), 0.0f) << "nothing is heard";
    Pointer(PointerEventType::Down, 1, at);
    Pointer(PointerEventType::Up, 1, at);
    Frames(2);
    EXPECT_TRUE(data->SoundOn());
    EXPECT_EQ(AudioMixer::MasterVolume(), 1.0f);
    EXPECT_EQ(icon->GetSprite(), home->soundToggle->onSprite);
    // Opened again in the same run, the home screen no longer shows the keys.
    UIUtility::CloseForm(HomeForm::UniqueId());
    Frames(2);
    home = Open<HomeForm>(HomeForm::UniqueId());
    ASSERT_NE(home, nullptr);
    Frames(1);
    EXPECT_FALSE(home->keyHelpRoot->GetGameObject()->ActiveSelf());
}

}  // namespace shell_forms_test
