#include <gtest/gtest.h>

#include <cmath>

#include "CameraTestSupport.h"
#include "camera/CameraBehaviourEvaluation.h"
#include "camera/CameraTargetUpdaterRaceNormal.h"
#include "camera/RaceNormalCameraMixer.h"
#include "camera/RaceNormalFollowCameraBiasController.h"
#include "platform/vcam/ImpulseSource.h"
#include "platform/vcam/OrbitalFollow.h"
#include "runtime/events/OnLevelEvaluationEventArgs.h"

namespace hitch::test {
namespace {

using platform::Quaternion;
using platform::Vector3;

TEST_F(CameraFixture, LoadAttachesTheRigAndGivesTheTargetToTheChildCameras) {
    LoadLevel();
    std::vector<LightweightComponent*> order;
    camera->GetComponentsInRunOrder(order);
    ASSERT_GE(order.size(), 3u);
    EXPECT_NE(dynamic_cast<CameraTargetUpdaterRaceNormal*>(order[0]), nullptr);
    EXPECT_NE(dynamic_cast<CameraVirtualCameraSwitcher*>(order[1]), nullptr);
    EXPECT_NE(dynamic_cast<CameraBehaviourRaceNormal*>(order[2]), nullptr);
    EXPECT_EQ(order.size(), 9u);  // and the six controllers
    CameraBehaviourRaceNormal* behaviour = RaceNormal();
    ASSERT_NE(behaviour, nullptr);
    platform::MixingCamera* mixing = behaviour->RaceNormalMixingCamera();
    ASSERT_NE(mixing, nullptr);
    EXPECT_EQ(camera->CurrentVirtualCamera(), mixing);
    EXPECT_EQ(mixing->Priority(), CameraVirtualCameraSwitcher::HighPriority);
    EXPECT_EQ(mixing->Follow(), nullptr);  // the children get the target, not the mixing camera
    ASSERT_NE(behaviour->FollowCamera(), nullptr);
    ASSERT_NE(behaviour->LookDownCamera(), nullptr);
    EXPECT_EQ(behaviour->FollowCamera()->Follow(), Target());
    EXPECT_EQ(behaviour->LookDownCamera()->LookAt(), Target());
    EXPECT_EQ(Target()->GetGameObject()->Name(), "camera target");
    // Detaching hides the entity and destroys the target.
    platform::Ref<platform::Transform> target(Target());
    systemManager->RemoveComponent(LevelCameraSystem::ClassId());
    EXPECT_FALSE(camera->Visible());
    EXPECT_FALSE(target);
}

TEST_F(CameraFixture, TheTargetStaysLevelOnASlope) {
    const Quaternion pitched = Quaternion::Euler(-12, 40, 5);
    Vector3 p;
    Quaternion q;
    CameraTargetUpdaterRaceNormal::LevelPose({3, 2, 1}, pitched, p, q);
    EXPECT_EQ(p, Vector3(3, 2, 1));
    const Vector3 f = q * Vector3::forward();
    EXPECT_NEAR(f.y, 0, 1e-5f);
    EXPECT_NEAR((q * Vector3::up()).y, 1, 1e-5f);  // no roll either
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), f, Vector3::up()), 40, 0.5f);
}

TEST_F(CameraFixture, SwitchingHandlesNoneDuplicatesMissingTypesAndCuts) {
    LoadLevel();
    auto* switcher = Component<CameraVirtualCameraSwitcher>(CameraVirtualCameraSwitcher::ClassId());
    platform::VirtualCameraBase* raceNormal = camera->EntityVirtualCameraList()[0].virtualCamera;
    platform::VirtualCameraBase* evaluation = camera->EntityVirtualCameraList()[1].virtualCamera;
    switcher->SwitchToVirtualCamera(CameraType::None);
    EXPECT_EQ(raceNormal->Priority(), 100);
    EXPECT_EQ(evaluation->Priority(), 10);
    // The race-normal blend-in is a cut: live in the same frame.
    EXPECT_EQ(camera->CineBrain()->ActiveVirtualCamera(), raceNormal);
    EXPECT_FALSE(camera->CineBrain()->IsBlending());
    // Evaluation blends over its duration.
    switcher->SwitchToVirtualCamera(CameraType::Evaluation);
    EXPECT_EQ(evaluation->Priority(), 100);
    EXPECT_EQ(raceNormal->Priority(), 10);
    Frames(1);
    EXPECT_TRUE(camera->CineBrain()->IsBlending());
    EXPECT_FLOAT_EQ(camera->CineBrain()->DefaultBlend().time, 2.0f);

    // Two entries of one type: both high, the later one current.
    camera->entityVirtualCameraList[1].cameraType = CameraType::RaceNormal;
    camera->RemoveComponent(CameraVirtualCameraSwitcher::ClassId());
    auto* again = camera->AddComponent(MakeLightweightComponent<CameraVirtualCameraSwitcher>());
    again->SwitchToVirtualCamera(CameraType::RaceNormal);
    EXPECT_EQ(raceNormal->Priority(), 100);
    EXPECT_EQ(evaluation->Priority(), 100);
    EXPECT_EQ(again->CurrentVirtualCamera(), evaluation);
    try {
        again->SwitchToVirtualCamera(CameraType::Evaluation);
        ADD_FAILURE() << "no evaluation camera is left";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "没找到类型为Evaluation虚拟相机对象");
    }
    // A type with a camera but no blend-in entry.
    camera->cameraSetting->cameraBlendInProperties.erase(
        camera->cameraSetting->cameraBlendInProperties.begin());
    try {
        again->SwitchToVirtualCamera(CameraType::RaceNormal);
        ADD_FAILURE() << "no blend-in for RaceNormal";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "没找到类型为RaceNormal虚拟相机的相关CameraSetting配置");
    }
    camera->cameraSetting->cameraBlendInProperties.insert(
        camera->cameraSetting->cameraBlendInProperties.begin(),
        {CameraType::RaceNormal, 0, platform::BlendStyle::Cut});
    camera->entityVirtualCameraList[1].cameraType = CameraType::Evaluation;
}

TEST_F(CameraFixture, AWinSwitchesToTheEvaluationCamera) {
    LoadLevel();
    Fire(OnLevelEvaluationEventArgs::Create(false));
    Frames(2);
    EXPECT_NE(RaceNormal(), nullptr);  // a fail keeps the race camera
    Fire(OnLevelEvaluationEventArgs::Create(true));
    Frames(2);
    EXPECT_EQ(RaceNormal(), nullptr);
    EXPECT_NE(camera->GetComponent<CameraBehaviourEvaluation>(CameraBehaviourBase::ClassId()), nullptr);
    EXPECT_FALSE(camera->ContainComponent(RaceNormalCameraMixer::ClassId()));
    EXPECT_FALSE(camera->ContainComponent(RaceNormalFollowCameraBiasController::ClassId()));
    EXPECT_EQ(camera->CurrentVirtualCamera(), camera->EntityVirtualCameraList()[1].virtualCamera);
    Frames(150);  // the blend is over: the camera films the truck from the front
    const Vector3 toCamera = camera->Camera()->GetTransform()->Position() - truck->GetTransform()->Position();
    EXPECT_GT(Vector3::Dot(toCamera, truck->GetTransform()->Rotation() * Vector3::forward()), 3.0f);
    const Vector3 onScreen = TruckOnScreen();
    EXPECT_GT(onScreen.z, 0);
}

// The player's view while turning: the follow camera swings out up to the limit, comes back
// once the wheel is centred, and the rig stays in the middle of the picture: the point between
// truck and trailer in its centre half, each of them well inside it.
TEST_F(CameraFixture, TurningSwingsTheFollowCameraWithinTheLimit) {
    LoadLevel();
    auto* bias =
        Component<RaceNormalFollowCameraBiasController>(RaceNormalFollowCameraBiasController::ClassId());
    ASSERT_NE(bias, nullptr);
    const float limit = camera->CameraSetting()->CameraRaceNormalParam().MaxAngleDeviateFromTruckForward();
    const int width = camera->Camera()->PixelWidth(), height = camera->Camera()->PixelHeight();
    const auto inCentreHalf = [&] {
        const Vector3 a = TruckOnScreen(), b = TrailerOnScreen(), s = (a + b) * 0.5f;
        const auto wellInside = [&](Vector3 p) {
            return p.z > 0 && p.x > width * 0.1f && p.x < width * 0.9f && p.y > height * 0.1f &&
                   p.y < height * 0.9f;
        };
        return wellInside(a) && wellInside(b) && s.x > width * 0.25f && s.x < width * 0.75f &&
               s.y > height * 0.25f && s.y < height * 0.75f;
    };
    Drive(CarControlType::Drive, 0, 90);
    EXPECT_NEAR(bias->CurrentCameraBias(), 0, 0.5f);
    EXPECT_TRUE(inCentreHalf());
    float largest = 0;
    for (int i = 0; i < 240; ++i) {
        Drive(CarControlType::Drive, 1, 1);
        largest = std::max(largest, std::fabs(bias->CurrentCameraBias()));
        ASSERT_LE(std::fabs(bias->CurrentCameraBias()), limit + 1e-3f);
        ASSERT_TRUE(inCentreHalf()) << "frame " << i << " truck at " << TruckOnScreen().x << ", "
                                    << TruckOnScreen().y << ", trailer at " << TrailerOnScreen().x << ", "
                                    << TrailerOnScreen().y;
    }
    EXPECT_GT(largest, 5.0f);
    auto* follow = RaceNormal()->FollowCamera()->GetStage<platform::OrbitalFollow>();
    EXPECT_FLOAT_EQ(follow->HeadingBias(), bias->CurrentCameraBias());
    const float turned = std::fabs(bias->CurrentCameraBias());
    Drive(CarControlType::Drive, 0, 150);
    EXPECT_LT(std::fabs(bias->CurrentCameraBias()), turned * 0.25f);
    EXPECT_TRUE(inCentreHalf());
}

TEST_F(CameraFixture, ADamagingHitShakesTheCameraBriefly) {
    LoadLevel();
    Frames(180);  // settled behind the truck at rest: no speed noise
    platform::Transform* view = camera->Camera()->GetTransform();
    const Vector3 rest = view->Position();
    Frames(1);
    ASSERT_LT((view->Position() - rest).magnitude(), 1e-3f);
    ASSERT_NE(truck->CameraShakeSource(), nullptr);
    truck->CameraShakeSource()->GenerateImpulse();
    float largest = 0;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        largest = std::max(largest, (view->Position() - rest).magnitude());
    }
    EXPECT_GT(largest, 0.05f);  // felt
    Frames(30);                 // and over within about half a second
    EXPECT_LT((view->Position() - rest).magnitude(), 0.01f);
}

/// Frame-to-frame change of the truck's projected position at a constant speed on a straight
/// road, at a display rate that is (45) and is not (60) a divisor of the physics rate.
class CameraJudderTest : public CameraFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        appConfig.frameTime = 1.0 / GetParam();
        appConfig.width = 270;  // points: a 540 x 960 pixel picture
        appConfig.height = 480;
        CameraFixture::SetUp();
    }
};

TEST_P(CameraJudderTest, TheTruckMovesLessThanTwoPixelsPerFrame) {
    LoadLevel();
    // Up to speed, then hold it by easing off (the engine keeps its top speed).
    const int fps = GetParam();
    Drive(CarControlType::Drive, 0, fps * 6);
    ASSERT_GT(truck->Rigidbody()->Velocity().magnitude(), 3.0f);
    Vector3 previous = TruckOnScreen();
    float worst = 0;
    for (int i = 0; i < fps * 2; ++i) {
        Drive(CarControlType::Drive, 0, 1);
        const Vector3 now = TruckOnScreen();
        worst = std::max(worst, Vector3(now.x - previous.x, now.y - previous.y, 0).magnitude());
        previous = now;
    }
    EXPECT_LT(worst, 2.0f) << "at " << fps << " frames per second";
    // Without the interpolated target the brain's damping alone leaves about 0.6 px at 45 fps.
    EXPECT_LT(worst, 0.3f) << "at " << fps << " frames per second";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CameraJudderTest, ::testing::Values(45, 60));

}  // namespace
}  // namespace hitch::test
