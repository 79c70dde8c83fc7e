/*
 * Checks the player's saved record: how it is created, loaded, changed, written and repaired. A
 * test makes a GameDataSystem on a file in its own folder, changes it, removes it, which saves,
 * and makes it again to play the next launch. The level tests also fill the LevelTable, which is
 * shared by the whole process and therefore emptied again at their end. Saves are written either
 * at once or in the background, and the latter need frames and WaitForSaves before the file can be
 * looked at.
 */
#include <filesystem>
#include <fstream>

#include "data/GameDataSystem.h"
#include "data/LevelTable.h"
#include "platform/framework/EventService.h"
#include "platform/framework/Trackable.h"
#include "platform/uikit/ErrorNotice.h"
#include "runtime/RuntimeTestSupport.h"
#include "runtime/events/OnAudioStatusChangedEventArgs.h"
#include "runtime/events/OnCoinCountChangedEventArgs.h"
#include "runtime/events/OnGameFocusChangedEventArgs.h"

namespace game_data_system_test {

using namespace hitch;

namespace {

// The bytes of the text without its closing zero.
std::vector<uint8_t> Key(const char* s) {
    return {s, s + std::strlen(s)};
}

class GameDataSystemTest : public test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The folder is named after the test, so tests do not see each other's saves, and it is
        // cleared first because an earlier run may have left files there.
        dir = ::testing::TempDir() + "hitch-gamedata-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = dir + "/save.dat";
    }
    // The scramble flag picks the file format: true for the one used on a device, false for the
    // editor's plain text. A file has to be read with the key and flag it was written with.
    GameDataSystem* Make(const char* key = "device-1", bool scramble = true) {
        return GameDataSystem::Create(path, Key(key), scramble);
    }
    void Remove() { systemManager->RemoveComponent(GameDataSystem::ClassId()); }
    // Cut to whole seconds so that it compares with timestamps cut the same way: a raw 100.7 taken
    // just before a stored 100 would wrongly look later.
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
    // On a first launch there was no leaving yet, so the leave time starts out equal to the launch
    // time.
    EXPECT_EQ(data->LastLeaveGameUnixTime(), data->FirstLaunchGameUnixTimestamp());
    EXPECT_EQ(data->Level(), 1);
    EXPECT_EQ(data->VirtualLevel(), 1);
    EXPECT_EQ(data->VariantName(), "Default");
    // The new record lives in memory only; the file appears with the first save.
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
    // The count goes up on loading, so the second Make gives 2.
    EXPECT_EQ(data->GameLaunchTimes(), 2u);
}

TEST_F(GameDataSystemTest, SaveFromAnotherDeviceGivesNewRecordAndIsKeptAside) {
    GameDataSystem* data = Make("device-A");
    data->IncreaseCoin(500);
    Remove();
    Frames(1);
    // Read before the second device opens the same path, since its save goes to that path too.
    std::ifstream in(path, std::ios::binary);
    std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    data = Make("device-B");
    // A file that the key does not fit gives a fresh record, so both the coins and the launch
    // count start over.
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->GameLaunchTimes(), 1u);
    data->SaveDataImmediate();
    ASSERT_FALSE(data->KeptAsideSave().empty());
    std::ifstream kept(data->KeptAsideSave(), std::ios::binary);
    // The copy must match byte for byte, so that the first device's key could still open it.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()),
              original);
}

TEST_F(GameDataSystemTest, CoinsNeverGoBelowZeroAndZeroChangesFireNothing) {
    GameDataSystem* data = Make();
    auto* events = platform::FrameworkServices::Get<platform::EventService>();
    data->IncreaseCoin(30);
    // No frame runs in this test, so fired events stay in the queue and their count tells how many
    // changes were announced.
    EXPECT_EQ(events->QueuedCount(), 1);
    data->IncreaseCoin(-50);
    EXPECT_EQ(data->Coin(), 0);
    // The balance stops at 0, but the sum takes the full amount: 30 - 50 = -20.
    EXPECT_EQ(data->SumRewardCoin(), -20);
    data->IncreaseCoin(0);
    EXPECT_EQ(events->QueuedCount(), 2);
}

namespace {
// Notes the sender of each event it receives, in order of arrival.
struct SenderLog : platform::Trackable {
    std::vector<void*> senders;
    void On(void* sender, platform::EventArgs&) { senders.push_back(sender); }
};
}  // namespace

TEST_F(GameDataSystemTest, ItsEventsCarryThePlayerDataAsTheirSender) {
    GameDataSystem* data = Make();
    auto* events = platform::FrameworkServices::Get<platform::EventService>();
    SenderLog log;
    const int ids[] = {OnCoinCountChangedEventArgs::UniqueId(), OnAudioStatusChangedEventArgs::UniqueId(),
                       OnGameFocusChangedEventArgs::UniqueId()};
    // Declared after the log and so destroyed before it, which keeps the subscriptions from
    // outliving the object they call.
    std::vector<platform::EventSubscription> subscriptions;
    for (int id : ids) subscriptions.push_back(events->Listen(id, {&log, &SenderLog::On}));
    data->IncreaseCoin(5);
    data->SetAudioEnable(false);
    app->App().SetFocus(false);
    // Queued events are handed out during this frame; before it the log would be missing them.
    Frames(1);
    EXPECT_EQ(log.senders, (std::vector<void*>{data, data, data}));
}

TEST_F(GameDataSystemTest, LevelsCycleThroughTheTable) {
    // A table in its binary form: the row count in four bytes, low byte first, then rows of a
    // four-byte id and a two-byte name length of 0.
    std::vector<uint8_t> table = {10, 0, 0, 0};
    for (int id = 1; id <= 10; ++id) table.insert(table.end(), {uint8_t(id), 0, 0, 0, 0, 0});
    LevelTable::Parse(table);
    GameDataSystem* data = Make();
    data->Data().virtualLevel = 10;
    // The virtual level counts on without end while the level wraps within the ten rows: 11 gives
    // (11 - 1) % 10 + 1 = 1, and 20 gives 10, not 0.
    data->IncreaseLevel();
    EXPECT_EQ(data->VirtualLevel(), 11);
    EXPECT_EQ(data->Level(), 1);
    data->Data().virtualLevel = 19;
    data->IncreaseLevel();
    EXPECT_EQ(data->VirtualLevel(), 20);
    EXPECT_EQ(data->Level(), 10);
    // A count of zero and no rows. The largest id is then 0, so wrapping by it is not possible.
    LevelTable::Parse(std::vector<uint8_t>{0, 0, 0, 0});
    data->IncreaseLevel();
    EXPECT_EQ(data->Level(), 21);  // an empty table: the level follows the virtual level
}

TEST_F(GameDataSystemTest, LongFrameCountsOneSecondAndAutoSaveAfterSixtySeconds) {
    GameDataSystem* data = Make();
    // A frame of 3 seconds counts as 1, so the 58 frames below bring the total to 59 and the save
    // is still one second away.
    data->OnUpdate(3, 3);
    EXPECT_EQ(data->TotalGameTime(), 1u);
    for (int i = 0; i < 58; ++i) data->OnUpdate(1, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    data->OnUpdate(1, 1);  // 60 seconds toward the automatic save
    data->WaitForSaves();  // written in the background
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(data->TotalGameTime(), 60u);
}

TEST_F(GameDataSystemTest, LosingFocusSavesAtOnceAndGainingSavesNothing) {
    GameDataSystem* data = Make("k", false);
    app->App().SetFocus(true);
    EXPECT_FALSE(std::filesystem::exists(path));
    double before = Now();
    // No frame is run and nothing is waited for, so the file must be on disk by the time SetFocus
    // returns; the app may not get another frame after losing focus.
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
    // Clearing is not a launch, so the count is 0 here where a first launch would give 1.
    EXPECT_EQ(data->GameLaunchTimes(), 0u);
    // Read from disk with the same key and format, without a frame in between, which shows that
    // clearing writes the new record itself.
    auto loaded = SaveFile(path, Key("device-1"), true).Load();
    EXPECT_EQ(loaded.status, SaveFile::LoadStatus::Loaded);
    EXPECT_EQ(loaded.data.dataVersion, 1);
}

// Progress values no play can produce are damage of that field alone: the player goes on at a
// valid level with every other field, the file is kept aside, and the next launch starts
// cleanly from what was saved back.
TEST_F(GameDataSystemTest, ProgressOutsideTheTableIsRepairedAndKeptAsideOverTwoLaunches) {
    std::vector<uint8_t> table = {10, 0, 0, 0};
    for (int id = 1; id <= 10; ++id) table.insert(table.end(), {uint8_t(id), 0, 0, 0, 0, 0});
    LevelTable::Parse(table);
    // The first three numbers are put into the save, the last three are expected after the repair.
    struct Case {
        const char* name;
        int32_t level, virtualLevel, coin;
        int32_t wantLevel, wantVirtual, wantCoin;
    };
    // A bad level is worked out again from the virtual level, as in (14 - 1) % 10 + 1 = 4 for the
    // first case. A bad virtual level takes the level's value, and with both bad the player starts
    // at 1. Negative coins become 0 while level 2 and virtual level 12 stay as they are.
    const Case cases[] = {
        {"level 0", 0, 14, 50, 4, 14, 50},
        {"negative level", -3, 20, 50, 10, 20, 50},
        {"level above the table", 11, 7, 50, 7, 7, 50},
        {"huge level, no valid virtual level", INT32_MAX, -1, 50, 1, 1, 50},
        {"negative virtual level", 3, -5, 50, 3, 3, 50},
        {"negative coins", 2, 12, -40, 2, 12, 0},
    };
    for (bool scramble : {true, false}) {  // device and editor
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (scramble ? " (device)" : " (editor)"));
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            GameDataSystem* data = Make("device-1", scramble);
            // Written straight into the record, because the normal calls would not let such values
            // in: IncreaseCoin, for one, stops at 0.
            data->Data().level = c.level;
            data->Data().virtualLevel = c.virtualLevel;
            data->Data().coin = c.coin;
            // This sum and the variant name are sound values that must come through the repair
            // untouched.
            data->Data().sumRewardCoin = 777;
            data->SetVariantName("B");
            data->SaveDataImmediate();
            Remove();
            Frames(1);

            data = Make("device-1", scramble);  // first launch on the damaged file
            // Levels can only be judged against a filled table, so this check is a call of its own
            // after loading.
            data->CheckProgressAgainstLevelTable();
            EXPECT_EQ(data->Level(), c.wantLevel);
            EXPECT_EQ(data->VirtualLevel(), c.wantVirtual);
            EXPECT_EQ(data->Coin(), c.wantCoin);
            EXPECT_EQ(data->SumRewardCoin(), 777);
            EXPECT_EQ(data->VariantName(), "B");
            // A count of 2 shows that the damaged file was loaded and repaired; a fresh record
            // would say 1.
            EXPECT_EQ(data->GameLaunchTimes(), 2u);
            Remove();
            Frames(1);
            int copies = 0;
            for (auto& e : std::filesystem::directory_iterator(dir))
                if (e.path().filename().string().find(".bad-") != std::string::npos) ++copies;
            // Exactly one copy is kept per damaged file, however many fields were bad and however
            // often the record was saved since.
            EXPECT_EQ(copies, 1);

            data = Make("device-1", scramble);  // the second launch finds a sound file
            data->CheckProgressAgainstLevelTable();
            EXPECT_EQ(data->Level(), c.wantLevel);
            EXPECT_EQ(data->VirtualLevel(), c.wantVirtual);
            EXPECT_EQ(data->GameLaunchTimes(), 3u);
            data->SaveDataImmediate();
            // Still empty after a save, so the second launch found nothing to repair and the first
            // one had written back good values.
            EXPECT_TRUE(data->KeptAsideSave().empty());
            Remove();
            Frames(1);
        }
    }
    // The table outlives the fixture, so it is emptied for the tests that run after this one.
    LevelTable::Parse(std::vector<uint8_t>{0, 0, 0, 0});
}

// The save's temporary file cannot be made (a folder has its name), as a read-only data folder
// or a full disk would refuse it: the last save stays, and the player is told until a save
// gets through again.
TEST_F(GameDataSystemTest, AFailedSaveKeepsTheLastOneAndIsShownUntilASaveSucceeds) {
    using platform::ErrorNotice;
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "timed save, in the background" : "immediate save");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameDataSystem* data = Make("device-1", false);
        // Saves in the way under test. In the background case the first frame starts the write,
        // WaitForSaves lets it finish, and the second frame lets its result reach the notice.
        auto save = [&] {
            if (!background) return data->SaveDataImmediate();
            data->SaveData();
            Frames(1);
            data->WaitForSaves();
            Frames(1);
        };
        // Reads the coins from disk and not from the running system, which already holds the newer
        // amount.
        auto savedCoins = [&] { return SaveFile(path, Key("device-1"), false).Load().data.coin; };
        data->IncreaseCoin(10);
        save();
        // The folder takes the name the save wants for its temporary file, so the next write
        // fails. Memory then holds 15 coins while the disk keeps 10.
        std::filesystem::create_directory(path + ".tmp");
        data->IncreaseCoin(5);
        save();
        EXPECT_EQ(savedCoins(), 10);
        ASSERT_TRUE(ErrorNotice::Shown());
        // Only the start of the text is compared, the save path and then the temporary path; what
        // follows is the system's own wording and differs between platforms.
        EXPECT_EQ(ErrorNotice::Detail().rfind(path + ": " + path + ".tmp: ", 0), 0u) << ErrorNotice::Detail();

        std::filesystem::remove(path + ".tmp");
        // No coins are added here: the 5 from the failed save are still in memory and reach the
        // disk now, and the notice goes away.
        save();
        EXPECT_EQ(savedCoins(), 15);
        EXPECT_FALSE(ErrorNotice::Shown());
        Remove();
        Frames(1);
    }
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
        // Turns the text into an older save by cutting from the comma before audioChosen to the
        // end, then closing the object again. This relies on audioChosen being the last field; a
        // field written after it would be lost too.
        text.erase(text.rfind(',', at), std::string::npos);
        text += "\n}";
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the next Create reads it.
        std::ofstream(path) << text;
    }
    // Opened without scrambling, because the old save above is plain text.
    data = GameDataSystem::Create(path, Key("device-1"), false);
    EXPECT_EQ(data->Coin(), 7);
    EXPECT_TRUE(data->SoundOn());
    // From here on a choice is on record, so the false flag really means silence, unlike in the
    // two cases before.
    data->SetSoundOn(false);
    EXPECT_FALSE(data->SoundOn());
    Frames(1);  // the switch saves at the next update
    Remove();
    Frames(1);
    data = GameDataSystem::Create(path, Key("device-1"), false);
    EXPECT_FALSE(data->SoundOn()) << "the choice survives a restart";
    data->SetSoundOn(true);
    EXPECT_TRUE(data->SoundOn());
    // Switching on sets the stored audio flag as well, which had been false for the new record.
    EXPECT_TRUE(data->AudioEnable());
}

}  // namespace game_data_system_test
