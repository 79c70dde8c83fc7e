/*
 * Walks through the start-up sequence with the real assets instead of the fixture's temporary
 * ones: the variant setting, the general settings, the data tables, and then each level in the
 * level table. Every step is a task that is run frame by frame to its end and then resumed, so
 * that a failed load throws and stops the test at that point.
 */
#include "SceneTestSupport.h"
#include "data/DataTableLoader.h"
#include "data/GameVariantSetting.h"
#include "data/LevelTable.h"
#include "data/SettingUtility.h"
#include "data/SettingsTypes.h"
#include "platform/core/Scene.h"
#include "runtime/ResourceUtility.h"
#include "scene/SceneParametersLevel.h"

namespace shipped_content_test {

using namespace hitch;

namespace {
class ShippedContentTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterSettingsTypes();
        // Set after the base SetUp, so the source assets are the root in force when the test body
        // starts loading.
        platform::AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
    }
};
}  // namespace

// The start-up path over the shipped assets: variant setting, settings, level table, and the
// first level's two scenes.
TEST_F(ShippedContentTest, StartUpAssetsAndTheFirstLevelLoad) {
    auto variant = ResourceUtility::LoadAssetAsync<GameVariantSetting>(
        "Assets/Game/Variants/GameVariantSetting.asset", false);
    ASSERT_TRUE(RunUntilDone(variant));
    std::shared_ptr<GameVariantSetting> setting = variant.await_resume();
    ASSERT_TRUE(setting);
    const GameVariantSetting::VariantConfig* config = nullptr;
    EXPECT_FALSE(setting->CheckIsUseVariant(config));  // no variants: the default game
    EXPECT_EQ(GameDataSystem::Current()->VariantVersion(), 0);

    auto settings = SettingUtility::LoadSettingsAsync();
    ASSERT_TRUE(RunUntilDone(settings));
    settings.await_resume();
    EXPECT_TRUE(SettingUtility::GameSetting() && SettingUtility::QualitySetting() &&
                SettingUtility::ReportSetting() && SettingUtility::AdvertisementSetting());

    auto tables = DataTableLoader::LoadTables();
    ASSERT_TRUE(RunUntilDone(tables));
    tables.await_resume();
    // Also keeps the loop below from passing without having loaded a level.
    ASSERT_GE(LevelTable::MaxId(), 3);

    // The loop assumes ids without gaps from 1 to the maximum; the lookup by level further down
    // throws for a missing row.
    for (int level = 1; level <= LevelTable::MaxId(); ++level) {
        GameDataSystem::Current()->Data().level = level;
        auto load = SceneLoadSystem::Current()->LoadCurrentLevelSceneAsync();
        ASSERT_TRUE(RunUntilDone(load)) << level;
        load.await_resume();
        Frames(1);
        // The scene is found by the bare level number, because open scenes carry the short name
        // without its folder. The landform name from the table is shortened the same way before
        // its lookup.
        EXPECT_NE(platform::SceneManager::GetSceneByName(std::to_string(level)), nullptr);
        const std::string landform = LevelTable::GetValueOrThrErr(level).LandformName;
        EXPECT_NE(platform::SceneManager::GetSceneByName(SceneLoadSystem::UnfoldSceneName(landform)),
                  nullptr);
        ASSERT_NE(SceneParametersLevel::Current(), nullptr) << level;
        EXPECT_NE(SceneParametersLevel::Current()->SpawnPoint(), nullptr);
    }
}

}  // namespace shipped_content_test
