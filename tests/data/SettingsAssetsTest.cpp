/*
 * Checks the values in settings records, how they are read from JSON assets, and how a player is
 * assigned a game variant. Tests that load files go through AssetDatabase, whose root is shared
 * static state: the first test points it at the shipped assets, while the others write their own
 * files through TempAssets. The lottery tests need no files. They build a GameVariantSetting in
 * memory, pass it a seeded generator, and check both the returned choice and what is written into
 * the player's record.
 */
#include <gtest/gtest.h>

#include "../platform/assets/AssetTestSupport.h"
#include "data/AdvertisementSetting.h"
#include "data/GameSetting.h"
#include "data/GameVariantSetting.h"
#include "data/QualitySetting.h"
#include "data/ReportSetting.h"
#include "data/SoundSetting.h"
#include "data/TruckSetting.h"
#include "data/VariantAssetData.h"
#include "data/WheelSetting.h"
#include "data/WheelSuspensionSetting.h"
#include "platform/assets/AssetDatabase.h"

namespace settings_assets_test {

using namespace hitch;
using platform::AssetDatabase;

TEST(SettingsAssetsTest, ShippedSettingsCarryTheDefaults) {
    AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
    auto game = AssetDatabase::Load<GameSetting>("Assets/Game/Setting/GameSetting.asset");
    ASSERT_TRUE(game);
    EXPECT_FLOAT_EQ(game->FxParam().FireworkPlayDelay(), 1.0f);
    auto quality = AssetDatabase::Load<QualitySetting>("Assets/Game/Setting/QualitySetting.asset");
    ASSERT_TRUE(quality);
    QualitySetting defaults;
    // Has to stop the test on a mismatch, because the loop below indexes three entries.
    ASSERT_EQ(quality->Configs().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Compared with a default-constructed setting and not with literals, so the shipped file
        // and the defaults in code cannot drift apart unnoticed.
        EXPECT_EQ(quality->Configs()[i].TargetFrameRate(), defaults.Configs()[i].TargetFrameRate());
        EXPECT_EQ(quality->Configs()[i].Resolution(), defaults.Configs()[i].Resolution());
        EXPECT_EQ(quality->Configs()[i].EnableHDR(), defaults.Configs()[i].EnableHDR());
        EXPECT_EQ(quality->Configs()[i].EnableShadow(), defaults.Configs()[i].EnableShadow());
        EXPECT_TRUE(quality->Configs()[i].EnableSoftShadow());
    }
    EXPECT_FLOAT_EQ(quality->QualityDegradeCheckTimeThreshold(), 8);
    auto report = AssetDatabase::Load<ReportSetting>("Assets/Game/Setting/ReportSetting.asset");
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->AppsFlyerDevKeyAndroid().empty());
    auto ads = AssetDatabase::Load<AdvertisementSetting>("Assets/Game/Setting/AdvertisementSetting.asset");
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->InterstitialAdCanPlayMinLevel(), 3);
    EXPECT_FLOAT_EQ(ads->InterstitialAdCoolDownSeconds(), 60);
    EXPECT_TRUE(ads->SuccessRewardAdResetInterstitialAdCoolDown());
    auto variants = AssetDatabase::Load<GameVariantSetting>("Assets/Game/Variants/GameVariantSetting.asset");
    ASSERT_TRUE(variants);
    EXPECT_EQ(variants->VariantVersion(), 1);
    EXPECT_EQ(variants->DefaultVariantWeight(), 100);
    // With no variants listed there is nothing to draw; the end of the stored-choice test shows
    // that such a setting leaves the record alone.
    EXPECT_TRUE(variants->VariantConfigs().empty());
    // A settings file of another class is not the class asked for.
    EXPECT_EQ(AssetDatabase::Load<QualitySetting>("Assets/Game/Setting/GameSetting.asset"), nullptr);
    AssetDatabase::SetRoot("");
}

TEST(SettingsAssetsTest, NewRecordsHoldTheDesignDefaults) {
    TruckSetting truck;
    EXPECT_FLOAT_EQ(truck.EngineParameter().MAXForwardSpeed(), 10);
    EXPECT_FLOAT_EQ(truck.EngineParameter().EngineMaxForce(), 1000);
    EXPECT_FLOAT_EQ(truck.EngineParameter().EngineForceCurve().Evaluate(0), 1);
    EXPECT_FLOAT_EQ(truck.EngineParameter().EngineForceCurve().Evaluate(1), 0);
    EXPECT_FLOAT_EQ(truck.WheelParameters().WheelMaxSteerAngle(), 60);
    EXPECT_EQ(truck.CollisionParameter().InitialHp(), 3);
    WheelSetting wheel;
    EXPECT_FLOAT_EQ(wheel.WheelFrictionParameter().FixedPositionMaxSpeed(), 0.03f);
    EXPECT_FLOAT_EQ(wheel.WheelParameters().MAXWheelRotateSpeed(), 1080);
    WheelSuspensionSetting suspension;
    EXPECT_FLOAT_EQ(suspension.DamperReboundForce(), 4400);
    // Halfway along, the curve gives half, as a straight line from 0 to 1 would.
    EXPECT_FLOAT_EQ(suspension.SpringForceCurve().Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(SoundSetting{}.GroundedAudioRequiresMinGroundedSpeed(), 5);
    QualitySetting::QualityConfig empty;
    EXPECT_EQ(empty.TargetFrameRate(), 45);
    EXPECT_TRUE(empty.EnableSoftShadow());
    // This constructor has no argument for soft shadows, so the flag must keep its default of true
    // and not follow the two false values.
    EXPECT_TRUE(QualitySetting::QualityConfig(30, 720, false, false).EnableSoftShadow());
}

TEST(SettingsAssetsTest, NestedRecordsReadPartiallyAndCurvesFromKeys) {
    platform::test::TempAssets assets;
    // Leaves out members at both levels. What is given must be taken over, such as a force of 1500
    // in place of 1000, and what is missing must keep its default, such as the speed of 10 in the
    // same nested record.
    assets.Write("Assets/Game/Setting/Truck.asset", R"({
      "engineParameter": {"engineMaxForce": 1500, "engineForceCurve": [[0, 1, 0, 0], [0.5, 0.8, 0, 0], [1, 0, 0, 0]]},
      "collisionParameter": {"initialHP": 5}
    })");
    auto truck = AssetDatabase::Load<TruckSetting>("Assets/Game/Setting/Truck.asset");
    ASSERT_TRUE(truck);
    EXPECT_FLOAT_EQ(truck->EngineParameter().EngineMaxForce(), 1500);
    EXPECT_FLOAT_EQ(truck->EngineParameter().MAXForwardSpeed(), 10);
    // The middle key [0.5, 0.8, ...] gives the value 0.8 at 0.5. Asking exactly at a key keeps the
    // check independent of how the curve runs between keys.
    EXPECT_FLOAT_EQ(truck->EngineParameter().EngineForceCurve().Evaluate(0.5f), 0.8f);
    EXPECT_EQ(truck->CollisionParameter().InitialHp(), 5);
    EXPECT_FLOAT_EQ(truck->CollisionParameter().CollisionDamageInterval(), 1);
    // A fraction for a whole-number member must be refused, not rounded to 2 or 3.
    assets.Write("Assets/Game/Setting/BadTruck.asset", R"({"collisionParameter": {"initialHP": 2.5}})");
    try {
        AssetDatabase::Load<TruckSetting>("Assets/Game/Setting/BadTruck.asset");
        // Reached only if the load did not throw.
        FAIL();
    } catch (const platform::AssetError& e) {
        // The message must give the path through the nested records, so that the wrong entry can
        // be found in the file.
        EXPECT_NE(std::string(e.what()).find("collisionParameter.initialHP"), std::string::npos) << e.what();
    }
}

namespace {

// Adds one variant to whatever the setting already holds and leaves variantVersion at its default,
// which the tests below expect to be 1.
void OneVariant(GameVariantSetting& s, int defaultWeight, int weight) {
    s.defaultVariantWeight = defaultWeight;
    GameVariantSetting::VariantConfig c;
    c.name = "B";
    c.folder = "VariantB";
    c.weight = weight;
    s.variantConfigs.push_back(c);
}

// Finds a seed whose first draw of Range(0, bound) is `value`, so that boundaries are exact.
uint64_t SeedDrawing(int value, int bound) {
    // Each try starts a new generator, because only the first draw after seeding counts. The value
    // must be one that Range(0, bound) can return, or the search never ends.
    for (uint64_t seed = 1;; ++seed) {
        platform::RandomGenerator g(seed);
        if (g.Range(0, bound) == value) return seed;
    }
}

}  // namespace

TEST(GameVariantSettingTest, LotteryBoundaries) {
    GameVariantSetting setting;
    OneVariant(setting, 100, 100);
    struct Case {
        int draw;
        bool variant;
    };
    // The weights 100 and 100 add up to 200, and the draw is made with a bound of 201. A draw
    // equal to the default weight still means the default: 100 stays with it, and 101 is the first
    // to give the variant.
    for (Case c : {Case{0, false}, Case{100, false}, Case{101, true}, Case{200, true}}) {
        // Works only as long as the lottery's first use of the generator is Range(0, 201); another
        // draw before it would shift the results.
        platform::RandomGenerator random(SeedDrawing(c.draw, 201));
        PersistenceData data;
        const GameVariantSetting::VariantConfig* chosen = nullptr;
        EXPECT_EQ(setting.CheckIsUseVariant(data, random, chosen), c.variant) << c.draw;
        EXPECT_EQ(chosen != nullptr, c.variant);
        EXPECT_EQ(data.variantName, c.variant ? "B" : "Default");
        // The version is recorded whichever way the draw went, so a player who got the default is
        // not drawn again at the next start.
        EXPECT_EQ(data.variantVersion, 1);
    }
}

TEST(GameVariantSettingTest, StoredChoiceHoldsWhileTheVersionHolds) {
    GameVariantSetting setting;
    // With a default weight of 0, only a draw of 0 out of 1001 values gives the default. The fixed
    // seed makes the outcomes below repeatable.
    OneVariant(setting, 0, 1000);
    platform::RandomGenerator random(3);
    const GameVariantSetting::VariantConfig* chosen = nullptr;

    PersistenceData data;
    // Matches the setting's version, so the stored name is to be used as it is.
    data.variantVersion = 1;
    data.variantName = "Default";
    EXPECT_FALSE(setting.CheckIsUseVariant(data, random, chosen));  // no lottery despite the weights

    data.variantName = "B";
    EXPECT_TRUE(setting.CheckIsUseVariant(data, random, chosen));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Folder(), "VariantB");

    data.variantName = "Gone";  // a variant of an old version: draw again, version unchanged
    EXPECT_TRUE(setting.CheckIsUseVariant(data, random, chosen));
    EXPECT_EQ(data.variantName, "B");

    setting.variantVersion = 2;  // raising the version re-assigns
    // The same stored name was kept above while the versions matched; now the variant must come
    // out of a new draw.
    data.variantName = "Default";
    EXPECT_TRUE(setting.CheckIsUseVariant(data, random, chosen));
    EXPECT_EQ(data.variantVersion, 2);

    GameVariantSetting none;
    PersistenceData untouched;
    EXPECT_FALSE(none.CheckIsUseVariant(untouched, random, chosen));
    EXPECT_EQ(untouched.variantVersion, 0);
    // The pointer still held the variant from the call before, so this shows that it is cleared
    // when nothing is chosen.
    EXPECT_EQ(chosen, nullptr);
}

TEST(VariantAssetDataTest, ContainsOnlyExactPaths) {
    VariantAssetData data;
    EXPECT_FALSE(data.ContainAsset("Entity/Car/Truck_01.prefab"));
    data.Init();
    // Init on an empty list builds no set at all, and a lookup works without one: the call before
    // Init simply answers false.
    EXPECT_FALSE(data.variantAssetPathSet.has_value());
    // One path is listed twice, so the three entries become a set of two.
    data.variantAssetPaths = {"Entity/Car/Truck_01.prefab", "Entity/Car/Truck_01.prefab",
                              "UI/Sprites/coin.png"};
    data.Init();
    // Init empties the list once the set is built, so lookups rely on the set alone.
    EXPECT_TRUE(data.variantAssetPaths.empty());
    EXPECT_EQ(data.variantAssetPathSet->size(), 2u);
    EXPECT_TRUE(data.ContainAsset("Entity/Car/Truck_01.prefab"));
    // Paths must match in full: other letter case, a missing extension and an empty path are all
    // misses.
    EXPECT_FALSE(data.ContainAsset("entity/car/truck_01.prefab"));
    EXPECT_FALSE(data.ContainAsset("Entity/Car/Truck_01"));
    EXPECT_FALSE(data.ContainAsset(""));
}

TEST(SettingsAssetsTest, NumbersNoFloatCanHoldAreRefusedNamingTheField) {
    platform::test::TempAssets assets;
    struct Case {
        const char* text;
        const char* field;
    };
    // A float ends near 3.4e38 and a double near 1.8e308, so 1e39 and 1e300 parse as JSON numbers
    // but would turn infinite when narrowed. For a curve, the message names the curve as a whole
    // and not the key.
    const Case cases[] = {
        {R"({"engineParameter": {"engineMaxForce": 1e300}})", "engineParameter.engineMaxForce"},
        {R"({"engineParameter": {"maxForwardSpeed": -1e39}})", "engineParameter.maxForwardSpeed"},
        {R"({"engineParameter": {"engineForceCurve": [[0, 1e300], [1, 0]]}})",
         "engineParameter.engineForceCurve"},
        {R"({"wheelParameters": {"steerRadius": 1e39}})", "wheelParameters.steerRadius"},
    };
    for (const Case& c : cases) {
        assets.Write("Assets/Game/Setting/BadTruck.asset", c.text);
        try {
            AssetDatabase::Load<TruckSetting>("Assets/Game/Setting/BadTruck.asset");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.text << ": loaded";
        } catch (const platform::AssetError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("BadTruck.asset"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
            EXPECT_NE(what.find("finite"), std::string::npos) << what;
        }
    }
    // Beyond a double: the file is refused as it is read.
    assets.Write("Assets/Game/Setting/BadTruck.asset", R"({"wheelParameters": {"steerRadius": 1e400}})");
    // 1e400 is too large even for a double, so reading fails before any member is looked at, and
    // the message is expected to name only the file.
    try {
        AssetDatabase::Load<TruckSetting>("Assets/Game/Setting/BadTruck.asset");
        ADD_FAILURE() << "1e400 loaded";
    } catch (const platform::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("BadTruck.asset: a number is out of range"), std::string::npos)
            << e.what();
    }
}

}  // namespace settings_assets_test
