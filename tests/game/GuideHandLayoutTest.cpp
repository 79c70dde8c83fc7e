#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../platform/core/CoreTestSupport.h"
#include "flow/GameProcedure.h"
#include "flow/WaitGameStartNode.h"
#include "game/GameMain.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/sdk/AttributionAnalytics.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/uikit/RectTransform.h"
#include "ui/FirstLevelHoldGuideForm.h"
#include "ui/UIUtility.h"

using namespace hitch;

namespace {

/// The hand's anchored position as the form's template lays it out.
platform::Vector2 TemplateHandPosition(const std::string& form) {
    std::ifstream in(platform::AssetDatabase::FilePath("Assets/Game/UI/Form/" + form + ".prefab"));
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& child : doc["root"]["children"])
        if (child["name"] == "Hand") {
            const auto& p = child["transform"]["anchoredPosition"];
            return {p[0].get<float>(), p[1].get<float>()};
        }
    ADD_FAILURE() << form << " has no Hand";
    return {};
}

}  // namespace

// The guide takes the hand's place when it is first made; a form made before its canvas had the
// screen's size once took it from a 100-unit square and bobbed in the middle of the screen.
TEST(GuideHandLayoutTest, TheHoldGuidesHandBobsWhereItsFormLaysItOut) {
    platform::AppConfig config;
    config.dataDir = platform::test::UniqueTempDir("hitch-guide-hand");
    std::filesystem::remove_all(config.dataDir);
    std::filesystem::create_directories(config.dataDir);
    platform::test::HeadlessApp app(config);
    platform::SocialSdk::Install(nullptr);
    platform::AttributionAnalytics::Install(nullptr);
    RegisterGameComponents();
    BuildStartScene();
    // The flow opens the guide without waiting for it once the level waits for the first touch.
    FirstLevelHoldGuideForm* guide = nullptr;
    for (int i = 0; i < 900 && !guide; ++i) {
        app.Frames(1);
        if (dynamic_cast<WaitGameStartNode*>(GameProcedure::RunningNode()))
            guide = UIUtility::GetForm<FirstLevelHoldGuideForm>(FirstLevelHoldGuideForm::UniqueId());
    }
    ASSERT_NE(guide, nullptr);
    auto* hand = dynamic_cast<platform::RectTransform*>(guide->handRoot);
    ASSERT_NE(hand, nullptr);
    const platform::Vector2 laidOut = TemplateHandPosition("FirstLevelHoldGuideForm");
    // Over a stroke down and back (0.5 s each way) the hand keeps its column and moves 50 units down.
    float lowest = laidOut.y, highest = laidOut.y - 50;
    for (int frame = 0; frame < 70; ++frame) {
        app.Frames(1);
        const platform::Vector2 p = hand->AnchoredPosition();
        EXPECT_NEAR(p.x, laidOut.x, 0.01f) << "frame " << frame;
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_NEAR(lowest, laidOut.y - 50, 1.0f);
    EXPECT_NEAR(highest, laidOut.y, 1.0f);
}
