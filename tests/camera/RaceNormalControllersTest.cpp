/*
 * Checks the controllers that move the race camera with speed, steering, gear and contact area.
 * The first test calls the static formulas directly with default parameters. The others load a
 * level, put the default tuning in place of the loaded one, fire events and step frames until the
 * smoothed values settle. Values taken over at attach time need the camera behaviour to be
 * attached again after the tuning was swapped.
 */
#include <gtest/gtest.h>

#include "CameraTestSupport.h"
#include "camera/RaceNormalCameraMixer.h"
#include "camera/RaceNormalCameraNoiseController.h"
#include "camera/RaceNormalFollowCameraBiasController.h"
#include "camera/RaceNormalFollowCameraFovController.h"
#include "camera/RaceNormalFollowCameraOffsetController.h"
#include "camera/RaceNormalFollowCameraSpeedInfluenceUpdater.h"
#include "platform/vcam/OrbitalFollow.h"
#include "platform/vcam/PerlinNoise.h"
#include "runtime/events/OnCarContactAccurateAreaEventArgs.h"
#include "runtime/events/OnKnobShiftEventArgs.h"
#include "runtime/events/OnSteerWheelParameterChanged.h"

namespace hitch::test {
namespace {

using platform::Vector3;
using Param = CameraSetting::RaceNormalCameraParameter;

TEST(RaceNormalMathTest, SpeedFactorAndByBiasOffsetsWithTheDefaults) {
    const Param param;
    // The default range is 2 to 10, so 6 gives (6 - 2) / (10 - 2) = 0.5, and speeds outside the
    // range are held at 0 or 1.
    const std::pair<float, float> speeds[] = {{0, 0}, {2, 0}, {6, 0.5f}, {10, 1}, {25, 1}};
    for (auto [speed, factor] : speeds)
        EXPECT_FLOAT_EQ(RaceNormalFollowCameraSpeedInfluenceUpdater::Factor(param, speed), factor) << speed;
    // At 6 m/s: field of view target 65, noise target 1.5.
    const float k = RaceNormalFollowCameraSpeedInfluenceUpdater::Factor(param, 6);
    EXPECT_FLOAT_EQ(param.FovNormal() + k * param.FovOffsetMax(), 65);
    EXPECT_FLOAT_EQ(k * param.NoiseAmplitude(), 1.5f);

    Vector3 follow, lookAt;
    RaceNormalFollowCameraOffsetController::OffsetsByBias(param, 0, follow, lookAt);
    EXPECT_EQ(follow, Vector3::zero());
    EXPECT_EQ(lookAt, Vector3::zero());
    // A bias of -30 already gives the full offsets, as the larger 60 below shows with the same 10
    // on x.
    RaceNormalFollowCameraOffsetController::OffsetsByBias(param, -30, follow, lookAt);
    EXPECT_EQ(follow, Vector3(0, 5, -5));  // only x takes the sign
    EXPECT_EQ(lookAt, Vector3(-10, 0, 0));
    RaceNormalFollowCameraOffsetController::OffsetsByBias(param, 60, follow, lookAt);  // clamped to full
    EXPECT_EQ(lookAt, Vector3(10, 0, 0));

    Param broken;
    // An empty range would mean dividing by zero, so it is refused with an exception saying that
    // the speed range is configured wrongly.
    broken.truckSpeedInfluenceRange = {5, 5};
    try {
        RaceNormalFollowCameraSpeedInfluenceUpdater::Factor(broken, 3);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "车速影响范围配置有误");
    }
}

/// The controllers on the real camera template with the default tuning.
class RaceNormalControllersTest : public CameraFixture {
protected:
    // The tuning is swapped after the level has loaded, so whatever a controller read while
    // attaching still comes from the loaded setting.
    void LoadWithDefaults() {
        LoadLevel();
        camera->cameraSetting->cameraRaceNormalParam = Param();
    }
    // Sends the wheel angle and runs one frame, so that the controllers have seen it when this
    // returns.
    void Steer(float angle) {
        Fire(OnSteerWheelParameterChanged::Create(CarControlType::None, false, angle, angle / 450));
        Frames(1);
    }
};

TEST_F(RaceNormalControllersTest, TurnStateHoldsTheHeadingUpToTheLimitAndStraightenDecays) {
    LoadWithDefaults();
    auto* bias =
        Component<RaceNormalFollowCameraBiasController>(RaceNormalFollowCameraBiasController::ClassId());
    Steer(10);  // exactly the limit: turn state
    EXPECT_FALSE(bias->ShouldAutoStraightenCamera());
    Steer(9.9f);
    EXPECT_TRUE(bias->ShouldAutoStraightenCamera());
    Steer(-200);
    // The truck yaws 50° under the remembered heading: the bias goes to -30 (the limit), not -50.
    truck->Rigidbody()->SetIsKinematic(true);  // held there, whatever the trailer does
    truck->Rigidbody()->SetRotation(platform::Quaternion::Euler(0, 50, 0));
    // With the truck at 50 and the limit at 30, the bias must settle at the limit. It moves there
    // gradually, which is why many frames are run.
    for (int i = 0; i < 240; ++i) Steer(-200);
    EXPECT_NEAR(bias->CurrentCameraBias(), -30, 0.5f);
    // An angle of 0 is under the limit of 10, so the camera straightens and the bias runs back to
    // 0.
    for (int i = 0; i < 240; ++i) Steer(0);
    EXPECT_NEAR(bias->CurrentCameraBias(), 0, 0.5f);
}

TEST_F(RaceNormalControllersTest, AttachSetsRestValuesAndTheMixerFollowsKnobAndArea) {
    LoadWithDefaults();
    CameraBehaviourRaceNormal* behaviour = RaceNormal();
    camera->RemoveComponent(CameraBehaviourBase::ClassId());  // re-attach with the defaults
    Frames(1);
    camera->AddComponent(MakeLightweightComponent<CameraBehaviourRaceNormal>());
    // Fetched again, because the earlier pointer belongs to the behaviour that was removed.
    behaviour = RaceNormal();
    EXPECT_FLOAT_EQ(behaviour->FollowCamera()->FieldOfView(), 60);
    EXPECT_EQ(behaviour->FollowCamera()->GetStage<platform::OrbitalFollow>()->FollowOffset(),
              Vector3(0, 10, -15));
    // The noise starts at zero; it grows only with the speed factor.
    EXPECT_EQ(behaviour->FollowCamera()->GetStage<platform::PerlinNoise>()->AmplitudeGain(), 0);
    platform::MixingCamera* mixing = behaviour->RaceNormalMixingCamera();
    auto* mixer = Component<RaceNormalCameraMixer>(RaceNormalCameraMixer::ClassId());
    // Weight 0 follows the mix ratio and weight 1 is the rest, so a ratio of 1 shows the first
    // camera alone.
    EXPECT_FLOAT_EQ(mixing->GetWeight(0), 1);
    EXPECT_FLOAT_EQ(mixing->GetWeight(1), 0);
    // A contact at the area's centre drives the ratio toward 0; at the radius back to 1.
    for (int i = 0; i < 300; ++i) {
        Fire(OnCarContactAccurateAreaEventArgs::Create(0, 5));
        Frames(1);
    }
    EXPECT_NEAR(mixer->CurrentMixRatio(), 0, 0.01f);
    EXPECT_NEAR(mixing->GetWeight(1), 1, 0.01f);
    for (int i = 0; i < 300; ++i) {
        // 7 lies outside the radius of 5, and the ratio still ends at 1 and not at 7 / 5.
        Fire(OnCarContactAccurateAreaEventArgs::Create(7, 5));
        Frames(1);
    }
    EXPECT_NEAR(mixer->CurrentMixRatio(), 1, 0.01f);
    // Reverse moves toward the look-down camera at the change speed (1/s), whatever the area says.
    Fire(OnKnobShiftEventArgs::Create(CarControlType::Reverse));
    Frames(1);
    EXPECT_FLOAT_EQ(mixer->TargetMixRatio(), 0);
    const float before = mixer->CurrentMixRatio();
    Frames(1);
    // A frame of 1/60 s closes 1/60 of the remaining gap, not a fixed step: 0.9 would become
    // 0.885.
    EXPECT_NEAR(mixer->CurrentMixRatio(), before * (1 - 1.0f / 60), 1e-4f);
    Fire(OnKnobShiftEventArgs::Create(CarControlType::Drive));
    Frames(1);
    EXPECT_FLOAT_EQ(mixer->TargetMixRatio(), 1);
}

}  // namespace
}  // namespace hitch::test
