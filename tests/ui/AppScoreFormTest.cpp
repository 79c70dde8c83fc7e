/*
 * Tests the rating form and the rule that decides when to ask for a rating. The form tests send
 * pointer events to the controls, collect what the form reports through onAnswered, and count
 * store openings from log lines. The rule is tested on plain PersistenceData with no form, and the
 * last test joins both through an async ask that stays pending until the form is answered. An
 * answer is an optional star count: empty means cancelled, zero means submitted without a star.
 */
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "UiFormTestSupport.h"
#include "data/GameDataSystem.h"
#include "data/PersistenceData.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "platform/uikit/Text.h"
#include "ui/AppScoreForm.h"
#include "ui/AppScorePrompt.h"
#include "ui/GameFormComponents.h"
#include "util/GameLogicException.h"

namespace app_score_form_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

class AppScoreFormTest : public hitch::test::UiFormFixture {
protected:
    void SetUp() override {
        UiFormFixture::SetUp();
        GameFormComponents::Register();
        // Store pages open only on the phone: pretend to be one and count the links asked for.
        Application::SetPlatformOverride(RuntimePlatform::Android);
        // The listener captures this fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed.
        previousListener_ = Debug::SetListener([this](LogLevel, std::string_view line) {
            if (line.find("market://details?id=") != std::string_view::npos) ++storeOpens;
        });
    }
    void TearDown() override {
        Debug::SetListener(previousListener_);
        Application::SetPlatformOverride(std::nullopt);
        UiFormFixture::TearDown();
    }

    // Returns null when the form did not open, so callers assert on the result before using it.
    // The frames let the window reach its full scale, so that Click works on controls that no
    // longer move.
    AppScoreForm* OpenAndSettle() {
        auto* form = Open<AppScoreForm>(AppScoreForm::UniqueId());
        if (form) {
            form->onAnswered = [this](std::optional<int> stars) { answers.push_back(stars); };
            Frames(30);  // past the pop-in
        }
        return form;
    }
    // Clicks the middle of the target: corners 0 and 2 are opposite, so half their sum on screen
    // is the centre wherever the pivot lies. Corners at (100, 200) and (300, 260) give (200, 230).
    // The target must have a RectTransform and stand under a Canvas, as neither is checked.
    void Click(Component* target) {
        auto* rect = static_cast<RectTransform*>(target->GetTransform());
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        const Camera* cam = target->GetGameObject()->GetComponentInParent<Canvas>()->WorldCamera();
        const Vector2 at = (RectTransformUtility::WorldToScreenPoint(cam, corners[0]) +
                            RectTransformUtility::WorldToScreenPoint(cam, corners[2])) *
                           0.5f;
        Pointer(PointerEventType::Down, 1, at);
        Pointer(PointerEventType::Up, 1, at);
        Frames(1);
    }
    // Writes the row of stars as text, two lit out of five being "**...". It compares colours, so
    // it tells something only while the active and inactive colours differ, which the first test
    // asserts.
    std::string Stars(const AppScoreForm& form) const {
        std::string s;
        for (Image* star : form.starImages) s += star->GetColor() == form.activeStarColor ? '*' : '.';
        return s;
    }

    int storeOpens = 0;
    std::vector<std::optional<int>> answers;

private:
    Debug::Listener previousListener_;
};

}  // namespace

// The last tap decides, not the highest: {5, 2} shows two stars and leaves the store shut, while
// {1, 5} shows five and opens it. All cases share one fixture, so the counter and the answers are
// reset for each.
TEST_F(AppScoreFormTest, TappedStarsThenSubmitOpenTheStoreFromFourStars) {
    struct Case {
        std::vector<int> taps;
        const char* shown;
        bool store;
    };
    const Case cases[] = {
        {{}, ".....", false},     {{3}, "***..", false},   {{4}, "****.", true},
        {{5, 2}, "**...", false}, {{1, 5}, "*****", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        storeOpens = 0;
        answers.clear();
        AppScoreForm* form = OpenAndSettle();
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->activeStarColor, form->deActiveStarColor);
        // Taps are star numbers from 1, so tap 4 clicks starImages[3].
        for (int k : c.taps) Click(form->starImages[static_cast<size_t>(k - 1)]);
        EXPECT_EQ(Stars(*form), c.shown);
        Click(form->submitText);
        Frames(1);
        EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(AppScoreForm::UniqueId()));
        EXPECT_EQ(storeOpens, c.store ? 1 : 0);
        ASSERT_EQ(answers.size(), 1u);
        // Submitting with no tap must report 0, not an empty answer, which stands for cancelling.
        EXPECT_EQ(answers[0], std::optional<int>(c.taps.empty() ? 0 : c.taps.back()));
    }
}

TEST_F(AppScoreFormTest, EveryOpeningStartsAtZeroAndPopsIn) {
    AppScoreForm* form = OpenAndSettle();
    ASSERT_NE(form, nullptr);
    Click(form->starImages[4]);
    EXPECT_EQ(form->currentActiveStarCount, 5);
    Click(form->cancelText);
    Frames(1);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(AppScoreForm::UniqueId()));
    EXPECT_EQ(storeOpens, 0);
    // Five stars were lit, yet cancelling reports exactly one empty answer and drops the rating.
    EXPECT_EQ(answers, (std::vector<std::optional<int>>{std::nullopt}));

    // Opened without settling, so that the window is seen while it is still small; the 30 frames
    // below then bring it to full scale.
    form = Open<AppScoreForm>(AppScoreForm::UniqueId());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->currentActiveStarCount, 0);
    EXPECT_EQ(Stars(*form), ".....");
    EXPECT_LT(form->windowRoot->LocalScale().x, 0.9f);
    Frames(30);
    EXPECT_NEAR(form->windowRoot->LocalScale().x, 1.0f, 1e-4f);
}

// The form is put together by hand with four stars and OnInit is called directly, so the count
// check is reached without opening a form.
TEST_F(AppScoreFormTest, AFormWithoutFiveStarsFailsAtInit) {
    GameObject* go = GameObject::Create<RectTransform>("AppScoreForm");
    go->AddComponent<Canvas>();
    auto* form = go->AddComponent<AppScoreForm>();
    for (int i = 0; i < 4; ++i)
        form->starImages.push_back(
            GameObject::Create<RectTransform>("Star", go->GetTransform())->AddComponent<Image>());
    // Caught by hand because the message is checked too: it must end with the number of stars
    // found, here 4.
    try {
        form->OnInit({});
        FAIL() << "no error";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "评价窗口的星星数量不正确： 4");
    }
}

// With low or no ratings the asks fall at 5, 5 + 20 = 25 and 45 wins, and the third is the last
// even though the loop runs on to 200. A rating of 4 or 5 ends them at once: {3, 5} stops after
// 25.
TEST(AppScorePromptTest, AsksAfterFiveWinsThenEveryTwentyUntilRatedHighOrThreeTimes) {
    struct Case {
        const char* name;
        std::vector<std::optional<int>> answers;  ///< given at each ask, in turn
        std::vector<int> askedAt;                 ///< wins
    };
    const Case cases[] = {
        {"always cancelled", {std::nullopt, std::nullopt, std::nullopt}, {5, 25, 45}},
        {"low ratings", {3, 0, 1}, {5, 25, 45}},
        {"four at once", {4}, {5}},
        {"three, then five", {3, 5}, {5, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PersistenceData data;
        std::vector<int> askedAt;
        for (int wins = 1; wins <= 200; ++wins) {
            if (!AppScorePrompt::IsDue(data, wins)) continue;
            AppScorePrompt::RecordAsked(data, wins);
            // An ask beyond the expected ones would read past the end of the answers, so the test
            // stops here.
            ASSERT_LT(askedAt.size(), c.answers.size());
            AppScorePrompt::RecordAnswer(data, c.answers[askedAt.size()]);
            askedAt.push_back(wins);
        }
        EXPECT_EQ(askedAt, c.askedAt);
    }
    // A save from before the prompt existed, already past five wins, is asked at its next win.
    PersistenceData old =
        PersistenceData::FromJson(nlohmann::json::parse(R"({"virtualLevel": 31, "coin": 5})"));
    // The parsed text has neither field, so both must come out at their defaults, which leaves the
    // prompt still to be asked.
    EXPECT_EQ(old.appScoreAskTimes, 0);
    EXPECT_FALSE(old.appScoreRated);
    EXPECT_TRUE(AppScorePrompt::IsDue(old, 31));
    AppScorePrompt::RecordAsked(old, 31);
    AppScorePrompt::RecordAnswer(old, 5);
    // A round trip through the text form shows that the ask count, the wins at the last ask and
    // the rating are all saved.
    const PersistenceData back = PersistenceData::FromJson(nlohmann::json::parse(old.ToJsonText()));
    EXPECT_EQ(back.appScoreAskTimes, 1);
    EXPECT_EQ(back.appScoreLastAskWins, 31);
    EXPECT_TRUE(back.appScoreRated);
}

TEST_F(AppScoreFormTest, ThePromptOpensTheFormWhenDueAndWaitsForTheAnswer) {
    const std::string dir = ::testing::TempDir() + "hitch-app-score-prompt";
    // Clears what an earlier run may have left, so an old save cannot affect this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    GameDataSystem* data = GameDataSystem::Create(dir + "/save.dat", std::vector<uint8_t>{1, 2, 3}, false);
    ASSERT_NE(data, nullptr);
    data->Data().virtualLevel = 5;  // four wins: not yet
    auto early = AppScorePrompt::AskIfDueAsync();
    EXPECT_TRUE(early.IsCompleted());
    EXPECT_EQ(data->Data().appScoreAskTimes, 0);

    // Level 6 stands for five wins, the first count at which the prompt is due.
    data->Data().virtualLevel = 6;
    auto ask = AppScorePrompt::AskIfDueAsync();
    Frames(30);
    EXPECT_FALSE(ask.IsCompleted());
    auto* form = UIUtility::GetForm<AppScoreForm>(AppScoreForm::UniqueId());
    ASSERT_NE(form, nullptr);
    // The ask is counted while the form is still open, before any answer is given.
    EXPECT_EQ(data->Data().appScoreAskTimes, 1);
    // The fourth star is the lowest rating that opens the store and counts as rated.
    Click(form->starImages[3]);
    Click(form->submitText);
    Frames(2);
    EXPECT_TRUE(ask.IsCompleted());
    EXPECT_TRUE(data->Data().appScoreRated);
    EXPECT_EQ(storeOpens, 1);
}

}  // namespace app_score_form_test
