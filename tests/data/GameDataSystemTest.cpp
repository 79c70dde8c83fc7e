#include <filesystem>
#include <fstream>

#include "data/GameDataSystem.h"
#include "data/LevelTable.h"
#include "platform/framework/EventService.h"
#include "runtime/RuntimeTestSupport.h"
#include "runtime/events/OnCoinCountChangedEventArgs.h"

using namespace hitch;

namespace {

std::vector<uint8_t> Key(const char* s) {
    return {s, s + std::strlen(s)};
}

class GameDataSystemTest : public test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        dir = ::testing::TempDir() + "hitch-gamedata-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = dir + "/save.dat";
    }
    GameDataSystem* Make(const char* key = "device-1", bool scramble = true) {
        return GameDataSystem::Create(path, Key(key), scramble);
    }
    void Remove() { systemManager->RemoveComponent(GameDataSystem::ClassId()); }
    static double Now() {
        return std::floor(
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    }
    std::string dir, path;
};

}  // namespace

TEST_F(GameDataSystemTest, FirstLaunchStartsANewRecordAndSavesNothing) {
    double before = Now();
    GameDataSystem* data = Make();
    EXPECT_EQ(data->GameLaunchTimes(), 1u);
    EXPECT_GE(data->FirstLaunchGameUnixTimestamp(), before);
    EXPECT_LE(data->FirstLaunchGameUnixTimestamp(), Now());
    EXPECT_EQ(data->LastLeaveGameUnixTime(), data->FirstLaunchGameUnixTimestamp());
    EXPECT_EQ(data->Level(), 1);
    EXPECT_EQ(data->VirtualLevel(), 1);
    EXPECT_EQ(data->VariantName(), "Default");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(GameDataSystemTest, RecordSurvivesARestartAndCountsLaunches) {
    GameDataSystem* data = Make();
    data->IncreaseCoin(40);
    data->IncreaseLoadGameTimes();
    Remove();  // detaching saves
    Frames(1);
    data = Make();
    EXPECT_EQ(data->Coin(), 40);
    EXPECT_EQ(data->StartGameTimes(), 1);
    EXPECT_EQ(data->GameLaunchTimes(), 2u);
}

TEST_F(GameDataSystemTest, SaveFromAnotherDeviceGivesNewRecordAndIsKeptAside) {
    GameDataSystem* data = Make("device-A");
    data->IncreaseCoin(500);
    Remove();
    Frames(1);
    std::ifstream in(path, std::ios::binary);
    std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    data = Make("device-B");
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->GameLaunchTimes(), 1u);
    data->SaveDataImmediate();
    ASSERT_FALSE(data->KeptAsideSave().empty());
    std::ifstream kept(data->KeptAsideSave(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()),
              original);
}

TEST_F(GameDataSystemTest, CoinsNeverGoBelowZeroAndZeroChangesFireNothing) {
    GameDataSystem* data = Make();
    auto* events = platform::FrameworkServices::Get<platform::EventService>();
    data->IncreaseCoin(30);
    EXPECT_EQ(events->QueuedCount(), 1);
    data->IncreaseCoin(-50);
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->SumRewardCoin(), -20);
    data->IncreaseCoin(0);
    EXPECT_EQ(events->QueuedCount(), 2);
}

TEST_F(GameDataSystemTest, LevelsCycleThroughTheTable) {
    std::vector<uint8_t> table = {10, 0, 0, 0};
    for (int id = 1; id <= 10; ++id) table.insert(table.end(), {uint8_t(id), 0, 0, 0, 0, 0});
    LevelTable::Parse(table);
    GameDataSystem* data = Make();
    data->Data().virtualLevel = 10;
    data->IncreaseLevel();
    EXPECT_EQ(data->VirtualLevel(), 11);
    EXPECT_EQ(data->Level(), 1);
    data->Data().virtualLevel = 19;
    data->IncreaseLevel();
    EXPECT_EQ(data->VirtualLevel(), 20);
    EXPECT_EQ(data->Level(), 10);
    LevelTable::Parse(std::vector<uint8_t>{0, 0, 0, 0});
    data->IncreaseLevel();
    EXPECT_EQ(data->Level(), 21);  // an empty table: the level follows the virtual level
}

TEST_F(GameDataSystemTest, LongFrameCountsOneSecondAndAutoSaveAfterSixtySeconds) {
    GameDataSystem* data = Make();
    data->OnUpdate(3, 3);
    EXPECT_EQ(data->TotalGameTime(), 1u);
    for (int i = 0; i < 58; ++i) data->OnUpdate(1, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    data->OnUpdate(1, 1);  // 60 seconds toward the automatic save
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(data->TotalGameTime(), 60u);
}

TEST_F(GameDataSystemTest, LosingFocusSavesAtOnceAndGainingSavesNothing) {
    GameDataSystem* data = Make("k", false);
    app->App().SetFocus(true);
    EXPECT_FALSE(std::filesystem::exists(path));
    double before = Now();
    app->App().SetFocus(false);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GE(data->LastLeaveGameUnixTime(), before);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"dataVersion\": 1"), std::string::npos);  // the editor save is plain text
}

TEST_F(GameDataSystemTest, ClearSaveDataWritesANewRecord) {
    GameDataSystem* data = Make();
    data->IncreaseCoin(10);
    data->ClearSaveData();
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->GameLaunchTimes(), 0u);
    auto loaded = SaveFile(path, Key("device-1"), true).Load();
    EXPECT_EQ(loaded.status, SaveFile::LoadStatus::Loaded);
    EXPECT_EQ(loaded.data.dataVersion, 1);
}

TEST_F(GameDataSystemTest, TheSoundSwitchIsOnForNewAndOldSavesAndRemembersAChoice) {
    GameDataSystem* data = Make();
    EXPECT_FALSE(data->AudioEnable()) << "a new record's audio flag is false";
    EXPECT_TRUE(data->SoundOn()) << "yet a new player hears sound";
    Remove();
    Frames(1);
    // A save from before the switch: its false flag does not silence the game.
    {
        PersistenceData old;
        old.coin = 7;
        std::string text = old.ToJsonText();
        const auto at = text.find("    \"audioChosen\"");
        ASSERT_NE(at, std::string::npos);
        text.erase(text.rfind(',', at), std::string::npos);
        text += "\n}";
        std::ofstream(path) << text;
    }
    data = GameDataSystem::Create(path, Key("device-1"), false);
    EXPECT_EQ(data->Coin(), 7);
    EXPECT_TRUE(data->SoundOn());
    data->SetSoundOn(false);
    EXPECT_FALSE(data->SoundOn());
    Frames(1);  // the switch saves at the next update
    Remove();
    Frames(1);
    data = GameDataSystem::Create(path, Key("device-1"), false);
    EXPECT_FALSE(data->SoundOn()) << "the choice survives a restart";
    data->SetSoundOn(true);
    EXPECT_TRUE(data->SoundOn());
    EXPECT_TRUE(data->AudioEnable());
}
