#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "data/GameDataSystem.h"
#include "platform/core/Application.h"
#include "platform/sdk/AttributionAnalyticsLog.h"
#include "platform/sdk/SocialSdkLog.h"
#include "runtime/RuntimeTestSupport.h"
#include "services/ReportEventSystem.h"
#include "util/GameLogicException.h"

namespace report_event_system_test {

using namespace hitch;
using nlohmann::ordered_json;

namespace {

class ReportEventSystemTest : public test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The folder is named after the test, so tests cannot read each other's logs. It is
        // emptied first because a save left by an earlier run would no longer count as a first
        // launch.
        dir = ::testing::TempDir() + "hitch-report-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto attribution = std::make_unique<platform::AttributionAnalyticsLog>();
        // The path is set while the test still owns the log; Install takes ownership on the next
        // line.
        attribution->File().SetPath(dir + "/attribution.jsonl");
        platform::AttributionAnalytics::Install(std::move(attribution));
        auto social = std::make_unique<platform::SocialSdkLog>();
        social->File().SetPath(dir + "/social.jsonl");
        // A non-owning pointer, taken before the move. It is usable only while this log stays
        // installed, which ends in TearDown.
        socialSdk = social.get();
        platform::SocialSdk::Install(std::move(social));
    }
    void TearDown() override {
        // The report system goes first because it depends on the player data. Some tests create
        // neither, so removing an absent system has to be harmless.
        for (int id : {ReportEventSystem::ClassId(), GameDataSystem::ClassId()})
            systemManager->RemoveComponent(id);
        RuntimeFixture::TearDown();
        // Uninstalled last, once the systems that send to the logs are gone.
        platform::AttributionAnalytics::Install(nullptr);
        platform::SocialSdk::Install(nullptr);
    }
    GameDataSystem* Data() {
        // The arguments are the same on each call, so a second call within a test reopens the same
        // save.
        return GameDataSystem::Create(dir + "/save.dat", std::vector<uint8_t>{7, 7}, true);
    }
    std::vector<ordered_json> Events(const std::string& file) {
        std::vector<ordered_json> out;
        std::ifstream in(dir + "/" + file);
        for (std::string line; std::getline(in, line);) {
            // The ordered type keeps keys as they stand in the file; the plain json type would
            // sort them and the order checks would mean nothing.
            ordered_json j = ordered_json::parse(line);
            // Other calls, such as "initialise", share the log and are skipped, so an empty result
            // means no events and not an empty file.
            if (j["call"] == "event") out.push_back(j);
        }
        return out;
    }
    std::string dir;
    platform::SocialSdkLog* socialSdk = nullptr;
};

// The order matters: it is compared position by position with the start of each event.
const std::vector<std::string> kDefaults = {"version", "device_id", "total_gameslength",
                                            "level",   "games",     "total_logintimes"};

std::vector<std::string> Keys(const ordered_json& e) {
    std::vector<std::string> keys;
    for (auto& [k, v] : e["parameters"].items()) keys.push_back(k);
    return keys;
}

}  // namespace

TEST_F(ReportEventSystemTest, StartsBothSdksAndTheSocialOneReportsInitialised) {
    Data();
    EXPECT_FALSE(socialSdk->IsInitialized());
    ReportEventSystem::Create();
    EXPECT_TRUE(socialSdk->IsInitialized());
    std::ifstream in(dir + "/attribution.jsonl");
    // Initialisation must be the very first line, ahead of any event.
    std::string first;
    std::getline(in, first);
    auto init = ordered_json::parse(first);
    EXPECT_EQ(init["call"], "initialise");
    EXPECT_EQ(init["appId"], platform::Application::Identifier());
    // The developer key never reaches the log in the clear.
    const std::string key = init["devKey"];
    EXPECT_EQ(key.find("hitch-dev-key"), std::string::npos) << key;
}

TEST_F(ReportEventSystemTest, EveryEventLeadsWithTheSixDefaultsInBothSdks) {
    GameDataSystem* data = Data();
    data->IncreaseLoadGameTimes();
    data->IncreaseCoin(60);
    ReportEventSystem* report = ReportEventSystem::Create();
    report->ReportGameLaunch();
    // Too large for 32 bits, whose signed maximum is 2147483647, so the loading time has to be
    // carried in a wider type all the way to the text.
    report->ReportLoginLoadingTime(1234567890123);
    report->ReportLevelLoadingTime(3);
    report->ReportGameStart();
    // As a float, 1.005 lies just below its decimal value and prints as 1.00, not 1.01. The -0.004
    // rounds to zero and must lose its sign.
    report->ReportLevelResult(58, 41, {1.005f, -0.004f, -12.5f}, "victory");
    // The optional reason adds a seventh parameter, fail_reason. Without it, as in the victory
    // above, the key is left out and not sent empty.
    report->ReportLevelResult(60, 9, {0, -6.5f, 80}, "fail", "fell_off");
    report->ReportLevelFinish("victory", 60);
    report->ReportOperateAction(2, {0, 0}, 1.25f);
    report->ReportCarHit({3, 0.5f, -7});

    struct Expected {
        const char* name;
        std::vector<std::pair<std::string, std::string>> own;
    };
    // In the order of the calls above. Values are text because numbers are formatted before they
    // reach the SDKs.
    const std::vector<Expected> expected = {
        {"zuf_pub_progress_res", {}},
        {"qorv_Progress_StartLoading", {{"loadtime", "1234567890123"}}},
        {"zuf_pub_progress_levelloading", {{"loadtime", "3"}}},
        {"zuf_pub_progress_start", {}},
        {"zuf_pub_progress_result",
         {{"level_fps", "58"},
          {"level_gameslength", "41"},
          {"player_road_x", "1.00"},
          {"player_road_y", "0.00"},
          {"player_road_z", "-12.50"},
          {"level_state", "victory"}}},
        {"zuf_pub_progress_result",
         {{"level_fps", "60"},
          {"level_gameslength", "9"},
          {"player_road_x", "0.00"},
          {"player_road_y", "-6.50"},
          {"player_road_z", "80.00"},
          {"level_state", "fail"},
          {"fail_reason", "fell_off"}}},
        {"zuf_pub_progress_finish", {{"state", "victory"}, {"level_coin", "60"}, {"sum_coin", "60"}}},
        {"zuf_pri_progress_action",
         {{"action_times", "2"},
          {"player_screen_x", "0.00"},
          {"player_screen_y", "0.00"},
          {"hold_time", "1.25"}}},
        {"zuf_pri_progress_hit",
         {{"player_road_x", "3.00"}, {"player_road_y", "0.50"}, {"player_road_z", "-7.00"}}},
    };
    for (const char* file : {"attribution.jsonl", "social.jsonl"}) {
        auto events = Events(file);
        // An assert, because the loop below indexes events by the expected count.
        ASSERT_EQ(events.size(), expected.size()) << file;
        for (size_t i = 0; i < expected.size(); ++i) {
            const ordered_json& e = events[i];
            EXPECT_EQ(e["event"], expected[i].name);
            auto keys = Keys(e);
            // The exact count rules out extra parameters, and keeps the index 6 + k below in
            // range.
            ASSERT_EQ(keys.size(), 6 + expected[i].own.size()) << expected[i].name;
            for (size_t k = 0; k < 6; ++k) EXPECT_EQ(keys[k], kDefaults[k]);
            // Five of the six defaults are checked by value; total_gameslength is checked by its
            // key only.
            EXPECT_EQ(e["parameters"]["version"], platform::Application::Version());
            EXPECT_EQ(e["parameters"]["device_id"], platform::Application::DeviceUniqueIdentifier());
            EXPECT_EQ(e["parameters"]["level"], "1");
            EXPECT_EQ(e["parameters"]["games"], "1");
            EXPECT_EQ(e["parameters"]["total_logintimes"], "1");
            for (size_t k = 0; k < expected[i].own.size(); ++k) {
                EXPECT_EQ(keys[6 + k], expected[i].own[k].first);
                EXPECT_EQ(e["parameters"][expected[i].own[k].first], expected[i].own[k].second)
                    << expected[i].name << " " << expected[i].own[k].first;
            }
        }
    }
}

TEST_F(ReportEventSystemTest, LaunchEventOnlyOnTheFirstLaunch) {
    // Opening a fresh save counts as the first launch. Opening the same save again below makes it
    // the second, for which ReportGameLaunch sends nothing.
    Data();
    systemManager->RemoveComponent(GameDataSystem::ClassId());
    Frames(1);
    Data();  // second launch
    ReportEventSystem::Create()->ReportGameLaunch();
    EXPECT_TRUE(Events("attribution.jsonl").empty());
}

TEST_F(ReportEventSystemTest, TwoDecimalFormat) {
    struct Case {
        double value;
        const char* text;
    };
    // Covers the sign of zero and the carry: -0.004 and -0.0 give "0.00", while -3.999 carries
    // over to "-4.00". 0.1f is slightly more than 0.1 once widened to double and still prints
    // "0.10".
    for (Case c :
         {Case{0, "0.00"}, Case{-0.004, "0.00"}, Case{-0.0, "0.00"}, Case{2, "2.00"}, Case{-1.5, "-1.50"},
          Case{123.456, "123.46"}, Case{0.1f, "0.10"}, Case{-3.999, "-4.00"}, Case{1e6, "1000000.00"}})
        EXPECT_EQ(EventWriter::FormatFloat(c.value), c.text) << c.value;
}

// Play and loading times round half to even like every other rounding in the game.
TEST_F(ReportEventSystemTest, WholeSecondsRoundHalfToEven) {
    // 0.5 and 2.5 tell this apart from rounding half up, which would give 1 and 3. 2.51 is past
    // the tie and goes up to 3.
    const std::pair<double, int32_t> cases[] = {{0.4, 0}, {0.5, 0},  {1.5, 2}, {2.5, 2},
                                                {3.5, 4}, {2.51, 3}, {0, 0}};
    for (auto [seconds, whole] : cases) EXPECT_EQ(ReportEventSystem::WholeSeconds(seconds), whole) << seconds;
}

TEST_F(ReportEventSystemTest, WriterRefusesDuplicateKeysEmptyEventsAndMissingPlayerData) {
    EventWriter writer;
    try {
        // The failed start leaves the writer usable: the same object starts "dup" below, once the
        // data exists.
        writer.StartWrite("x");
        FAIL();
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "ReportEventSystem 需要 GameDataSystem");
    }
    Data();
    try {
        EventWriter().FlushEvent();
        FAIL();
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "无法发送事件,没有设置事件名称");
    }
    writer.StartWrite("dup");
    // StartWrite has already added the defaults, so "level" is taken before the caller adds
    // anything.
    EXPECT_THROW(writer.AddParameter("level", "9"), std::invalid_argument);  // a default key
    writer.AddParameter("a", "1");
    EXPECT_THROW(writer.AddParameter("a", "2"), std::invalid_argument);
    // Parameters only collect in the writer; nothing is sent before FlushEvent. The refused
    // duplicates leave the event open, so the flush below still succeeds.
    EXPECT_TRUE(Events("attribution.jsonl").empty());
    writer.FlushEvent();
    EXPECT_EQ(writer.CurrentEventName(), "");
    EXPECT_THROW(writer.FlushEvent(), GameLogicException);  // closed after sending
}

}  // namespace report_event_system_test
