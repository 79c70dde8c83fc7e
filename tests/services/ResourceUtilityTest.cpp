/*
 * Loads small asset files through the resource, setting and table loaders and checks what reaches
 * the caller. A load does not finish inside the call that starts it, so the tests run a few frames
 * before looking at the callback or task. An asset of the wrong class arrives as null, while a
 * missing file or a malformed table faults the task with an error that names the path. The fixture
 * registers the setting types before any load and keeps the temporary files until the base
 * teardown is over.
 */
#include "../platform/assets/AssetTestSupport.h"
#include "data/DataTableLoader.h"
#include "data/GameSetting.h"
#include "data/LevelTable.h"
#include "data/QualitySetting.h"
#include "data/SettingUtility.h"
#include "data/SettingsTypes.h"
#include "platform/framework/FrameworkServices.h"
#include "runtime/ResourceUtility.h"
#include "runtime/RuntimeTestSupport.h"

namespace resource_utility_test {

using namespace hitch;
using platform::FrameworkServices;

namespace {

class ResourceUtilityTest : public test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The files below name their class in "$type", so the types are registered before anything
        // is loaded.
        RegisterSettingsTypes();
        assets = std::make_unique<platform::test::TempAssets>();
        assets->Write("Assets/Game/Setting/GameSetting.asset",
                      R"({"$type": "GameSetting", "fxParam": {"fireworkPlayDelay": 2.5}})");
        assets->Write("Assets/Game/Setting/QualitySetting.asset", R"({"$type": "QualitySetting"})");
        assets->Write("Assets/Game/Setting/ReportSetting.asset",
                      R"({"$type": "ReportSetting", "appsFlyerDevKeyAndroid": "k"})");
        // Of another class: stored as null.
        assets->Write("Assets/Game/Setting/AdvertisementSetting.asset", R"({"$type": "GameSetting"})");
    }
    void TearDown() override {
        // The base goes first, so the asset folder still exists while the runtime shuts down.
        RuntimeFixture::TearDown();
        assets.reset();
    }
    std::unique_ptr<platform::test::TempAssets> assets;
};

}  // namespace

TEST_F(ResourceUtilityTest, IdsCountFromTheFirstLoadAndNullActionStartsNothing) {
    int first =
        ResourceUtility::LoadAssetWithRelativePath<GameSetting>("Setting/GameSetting.asset", [](auto) {});
    EXPECT_EQ(ResourceUtility::LoadAssetWithRelativePath<GameSetting>("Setting/GameSetting.asset", nullptr),
              -1);
    int second =
        ResourceUtility::LoadAssetWithRelativePath<GameSetting>("Setting/GameSetting.asset", [](auto) {});
    // The refused call in between returned -1 and used up no id.
    EXPECT_EQ(second, first + 1);
}

TEST_F(ResourceUtilityTest, TwoLoadsTwoDeliveriesAndAStoppedLoadIsReleasedOnArrival) {
    int delivered = 0;
    std::shared_ptr<GameSetting> got;
    ResourceUtility::LoadAssetWithRelativePath<GameSetting>("Setting/GameSetting.asset", [&](auto s) {
        ++delivered;
        got = s;
    });
    // Adds 100 so that a wrong delivery is easy to tell: the count would be 101 instead of 1.
    int stopped = ResourceUtility::LoadAssetWithRelativePath<GameSetting>("Setting/GameSetting.asset",
                                                                          [&](auto) { delivered += 100; });
    ResourceUtility::TryStopLoadingResource(stopped);
    ResourceUtility::TryStopLoadingResource(stopped);  // twice: nothing
    ResourceUtility::TryStopLoadingResource(12345);    // never issued: nothing
    Frames(1);
    EXPECT_EQ(delivered, 1);
    ASSERT_TRUE(got);
    EXPECT_FLOAT_EQ(got->FxParam().FireworkPlayDelay(), 2.5f);
    // The stopped load gave its reference back; one remains for the delivered one.
    EXPECT_EQ(FrameworkServices::Get<platform::ResourceService>()->ReferenceCount(got.get()), 1);
    // The receiver must give the reference back itself. The service keeps its own count, which
    // holding or dropping the shared_ptr does not stand in for.
    ResourceUtility::UnLoadAsset(got.get());
    ResourceUtility::UnLoadAsset(nullptr);
}

TEST_F(ResourceUtilityTest, WrongClassArrivesAsNullAndFailuresFaultTheTask) {
    bool called = false;
    // Starts out non-null, so the null found later can only have come from the callback.
    std::shared_ptr<QualitySetting> quality = std::make_shared<QualitySetting>();
    ResourceUtility::LoadAssetWithRelativePath<QualitySetting>("Setting/GameSetting.asset", [&](auto s) {
        called = true;
        quality = s;
    });
    auto missing = ResourceUtility::LoadAssetAsync<GameSetting>("Setting/Missing.asset");
    Frames(3);
    EXPECT_TRUE(called);
    EXPECT_EQ(quality, nullptr);
    ASSERT_TRUE(missing.IsFaulted());
    try {
        (void)missing.await_resume();
    } catch (const ResourceLoadException& e) {
        // The message holds the full path although the caller passed only the part below
        // Assets/Game.
        EXPECT_NE(std::string(e.what()).find("Assets/Game/Setting/Missing.asset"), std::string::npos)
            << e.what();
    }
}

TEST_F(ResourceUtilityTest, CancelledAwaitableLoadStillWaitsThenYieldsNull) {
    platform::CancellationTokenSource cts;
    auto task = ResourceUtility::LoadAssetAsync<GameSetting>("Setting/GameSetting.asset", cts.Token());
    // Cancelling neither completes the task at once nor faults it. The load runs on, and its
    // result is dropped in favour of null.
    cts.Cancel();
    EXPECT_FALSE(task.IsCompleted());
    Frames(3);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.await_resume(), nullptr);
}

TEST_F(ResourceUtilityTest, SettingsAreStoredTogetherAndOtherClassesAsNull) {
    auto task = SettingUtility::LoadSettingsAsync();
    EXPECT_FALSE(task.IsCompleted());
    Frames(3);
    ASSERT_TRUE(task.IsCompleted());
    task.await_resume();
    ASSERT_TRUE(SettingUtility::GameSetting());
    // 2.5 is the value written by the fixture, which shows that the file was read.
    EXPECT_FLOAT_EQ(SettingUtility::GameSetting()->FxParam().FireworkPlayDelay(), 2.5f);
    ASSERT_TRUE(SettingUtility::QualitySetting());
    // The file lists no configs, so these three are the defaults of the class.
    EXPECT_EQ(SettingUtility::QualitySetting()->Configs().size(), 3u);
    ASSERT_TRUE(SettingUtility::ReportSetting());
    // The file holds a GameSetting. The mismatch costs only this one setting; the task as a whole
    // still succeeds.
    EXPECT_EQ(SettingUtility::AdvertisementSetting(), nullptr);
}

TEST_F(ResourceUtilityTest, TablesLoadParseAndFailWithTheirPath) {
    // The length is given because the data contains zero bytes, and a plain C string would end at
    // the first of them.
    std::string bytes("\x01\x00\x00\x00\x07\x00\x00\x00\x01\x00X", 11);
    assets->Write("Assets/Game/Table/Level.bytes", bytes);
    auto task = DataTableLoader::LoadTables();
    Frames(3);
    ASSERT_TRUE(task.IsCompleted());
    task.await_resume();
    EXPECT_EQ(LevelTable::MaxId(), 7);
    EXPECT_EQ(LevelTable::GetValueOrThrErr(7).LandformName, "X");

    // Replaces the good table with one too short to parse. The second LoadTables has to read the
    // file again and not reuse the first result.
    assets->Write("Assets/Game/Table/Level.bytes", std::string("\x05\x00\x00\x00", 4));
    auto bad = DataTableLoader::LoadTables();
    Frames(3);
    ASSERT_TRUE(bad.IsFaulted());
    try {
        bad.await_resume();
    } catch (const TableFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("Table/Level.bytes"), std::string::npos);
    }
}

}  // namespace resource_utility_test
