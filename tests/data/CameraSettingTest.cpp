/*
 * Checks the camera setting's built-in defaults and then the reading of an asset written to a
 * temporary folder. The asset leaves fields out at several depths, so the same test shows which
 * values come from the file and which stay at their defaults.
 */
#include <gtest/gtest.h>

#include "../platform/assets/AssetTestSupport.h"
#include "data/CameraSetting.h"

namespace camera_setting_test {

using namespace hitch;

TEST(CameraSettingTest, DefaultsAndAssetReading) {
    CameraSetting defaults;
    const auto& p = defaults.CameraRaceNormalParam();
    EXPECT_EQ(p.FollowOffsetNormal(), platform::Vector3(0, 10, -15));
    EXPECT_FLOAT_EQ(p.FovNormal(), 60);
    EXPECT_FLOAT_EQ(p.TruckSpeedInfluenceRange().min, 2);
    EXPECT_FLOAT_EQ(p.TruckSpeedInfluenceRange().max, 10);
    EXPECT_FLOAT_EQ(p.CamerasMixingWeightChangeSpeed(), 1);
    CameraSetting::CameraBlendInProperty blend;
    EXPECT_EQ(blend.cameraType, CameraType::None);
    EXPECT_EQ(blend.blendStyle, platform::BlendStyle::EaseInOut);

    platform::test::TempAssets assets;
    // The second blend entry has no blendStyle and the race parameters have no fovOffsetMax. Both
    // must read as their defaults, EaseInOut and 10, even though their neighbours in the same
    // object are set.
    assets.Write("Assets/Game/Setting/CameraSetting.asset", R"({
      "cameraBlendInProperties": [
        {"cameraType": "RaceNormal", "blendInDuration": 0, "blendStyle": "Cut"},
        {"cameraType": "Evaluation", "blendInDuration": 1.5}
      ],
      "cameraRaceNormalParam": {"fovNormal": 55, "truckSpeedInfluenceRange": {"min": 1, "max": 8}}
    })");
    auto s = platform::AssetDatabase::Load<CameraSetting>("Assets/Game/Setting/CameraSetting.asset");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->CameraBlendInProperties().size(), 2u);
    EXPECT_EQ(s->CameraBlendInProperties()[0].blendStyle, platform::BlendStyle::Cut);
    EXPECT_EQ(s->CameraBlendInProperties()[1].cameraType, CameraType::Evaluation);
    EXPECT_EQ(s->CameraBlendInProperties()[1].blendStyle, platform::BlendStyle::EaseInOut);
    EXPECT_FLOAT_EQ(s->CameraRaceNormalParam().FovNormal(), 55);
    EXPECT_FLOAT_EQ(s->CameraRaceNormalParam().TruckSpeedInfluenceRange().max, 8);
    EXPECT_FLOAT_EQ(s->CameraRaceNormalParam().FovOffsetMax(), 10);
    // An unknown camera type name must fail the whole load; falling back to None would hide a
    // misspelt setting.
    assets.Write("Assets/Game/Setting/BadCamera.asset",
                 R"({"cameraBlendInProperties": [{"cameraType": "Drone"}]})");
    EXPECT_THROW(platform::AssetDatabase::Load<CameraSetting>("Assets/Game/Setting/BadCamera.asset"),
                 platform::AssetError);
}

}  // namespace camera_setting_test
