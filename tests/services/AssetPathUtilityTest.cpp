/*
 * Checks how short asset names become full asset paths. With a null variant config, paths stay
 * under Assets/Game; with a config, the paths named in its asset list are redirected into the
 * variant's folder and the rest keep their default place. Each test creates a GameVariantSystem
 * before asking for paths, and the list is either set by hand or loaded from a JSON asset over a
 * few frames.
 */
#include "../platform/assets/AssetTestSupport.h"
#include "runtime/AssetPathUtility.h"
#include "runtime/ResourceUtility.h"
#include "runtime/RuntimeTestSupport.h"
#include "services/GameVariantSystem.h"

namespace asset_path_utility_test {

using namespace hitch;

namespace {
class AssetPathUtilityTest : public test::RuntimeFixture {
protected:
    void TearDown() override {
        // The removal goes through systemManager, so it comes before the base teardown; the check
        // covers a test that ended with no current system.
        if (GameVariantSystem::Current()) systemManager->RemoveComponent(GameVariantSystem::ClassId());
        RuntimeFixture::TearDown();
    }
};
}  // namespace

TEST_F(AssetPathUtilityTest, DefaultGamePathsResolveUnderTheGameFolder) {
    // A null config is valid: it selects the default logic and leaves the variant data path empty.
    GameVariantSystem::Create(nullptr);
    EXPECT_EQ(AssetPathUtility::GetSceneAssetPath("LevelScene/3"), "Assets/Game/Scene/LevelScene/3.scene");
    EXPECT_EQ(AssetPathUtility::GetEntityAssetPath("Trailer/Trailer_02"),
              "Assets/Game/Entity/Trailer/Trailer_02.prefab");
    EXPECT_EQ(AssetPathUtility::GetUIFormAssetPath("HomeForm"), "Assets/Game/UI/Form/HomeForm.prefab");
    EXPECT_EQ(AssetPathUtility::GetSpritePath("coin"), "Assets/Game/UI/Sprites/coin.png");
    EXPECT_EQ(AssetPathUtility::GetCommonAssetPath("Setting/GameSetting.asset"),
              "Assets/Game/Setting/GameSetting.asset");
    EXPECT_EQ(GameVariantSystem::CurrentLogic(), GameVariantLogic::Default);
    EXPECT_EQ(GameVariantSystem::Current()->VariantAssetDataPath(), "");
}

TEST_F(AssetPathUtilityTest, ListedPathsGoToTheVariantFolderByExactText) {
    GameVariantSetting::VariantConfig config;
    config.name = "B";
    config.folder = "VariantB";
    GameVariantSystem* system = GameVariantSystem::Create(&config);
    auto data = std::make_shared<VariantAssetData>();
    // Entries are relative to Assets/Game and carry the type folder and extension.
    // "Trailer/Trailer_02" is therefore matched as "Entity/Trailer/Trailer_02.prefab".
    data->variantAssetPaths = {"Entity/Trailer/Trailer_02.prefab", "Scene/LevelScene/1.scene"};
    system->SetVariantAssetData(data);
    // The path is built from the config's folder, "VariantB", not from its name, "B".
    EXPECT_EQ(system->VariantAssetDataPath(), "Assets/Game/Variants/VariantB/VariantAssetData.asset");
    EXPECT_EQ(AssetPathUtility::GetEntityAssetPath("Trailer/Trailer_02"),
              "Assets/Game/Variants/VariantB/Entity/Trailer/Trailer_02.prefab");
    EXPECT_EQ(AssetPathUtility::GetSceneAssetPath("LevelScene/1"),
              "Assets/Game/Variants/VariantB/Scene/LevelScene/1.scene");
    EXPECT_EQ(AssetPathUtility::GetSceneAssetPath("LevelScene/2"), "Assets/Game/Scene/LevelScene/2.scene");
    // The lower-case "trailer" matches no entry, and the default path keeps the caller's spelling.
    EXPECT_EQ(AssetPathUtility::GetEntityAssetPath("trailer/Trailer_02"),
              "Assets/Game/Entity/trailer/Trailer_02.prefab");
}

TEST_F(AssetPathUtilityTest, VariantAssetListLoadsOrFailsWithItsPath) {
    platform::test::TempAssets assets;
    assets.Write("Assets/Game/Variants/VariantB/VariantAssetData.asset",
                 R"({"rootFolderName": "VariantB", "variantAssetPaths": ["Entity/Car/Truck_01.prefab"]})");
    GameVariantSetting::VariantConfig config;
    config.folder = "VariantB";
    GameVariantSystem* system = GameVariantSystem::Create(&config);
    auto task = system->LoadVariantAssetDataAsync();
    // At most five frames, so a load that never ends fails the assert below instead of hanging the
    // test.
    for (int i = 0; i < 5 && !task.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(task.IsCompleted());
    // Rethrows the error of a faulted load, so a failure shows up here and not as a wrong path.
    task.await_resume();
    EXPECT_EQ(AssetPathUtility::GetEntityAssetPath("Car/Truck_01"),
              "Assets/Game/Variants/VariantB/Entity/Car/Truck_01.prefab");
    systemManager->RemoveComponent(GameVariantSystem::ClassId());
    Frames(1);

    // No asset was written for this folder, so the load must fault, with the full path in its
    // message.
    config.folder = "Gone";
    auto failing = GameVariantSystem::Create(&config)->LoadVariantAssetDataAsync();
    for (int i = 0; i < 5 && !failing.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(failing.IsFaulted());
    try {
        failing.await_resume();
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "无法载入Assets/Game/Variants/Gone/VariantAssetData.asset");
    }
}

}  // namespace asset_path_utility_test
