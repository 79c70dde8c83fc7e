/*
 * Checks what a truck on flat ground reports when trigger boxes overlap it, and how its smoke and
 * firework effects react to controls and events. SetUp lays the ground, spawns the truck, attaches
 * its load components and subscribes the log, so counts start before a test adds its detector. A
 * test then places boxes, fires an event or drives, steps frames, and reads the log or the
 * particle systems. Stepping comes before reading because a fired event reaches its listeners on a
 * later frame.
 */
#include <gtest/gtest.h>

#include <limits>

#include "VehicleEventLog.h"
#include "VehicleTestSupport.h"
#include "data/GameDataSystem.h"
#include "data/SettingUtility.h"
#include "platform/render/ParticleSystem.h"
#include "runtime/events/OnCarEnterLevelCompleteAreaEventArgs.h"
#include "runtime/events/OnCarTouchReleaseGuideAreaEventArgs.h"
#include "util/GameLogicException.h"
#include "vehicle/CarEngine.h"
#include "vehicle/CarFxEffectEngineSmoke.h"
#include "vehicle/CarFxEffectFirework.h"
#include "vehicle/CarLevelCompleteAreaDetector.h"
#include "vehicle/CarRaceNormalAccurateAreaDetector.h"
#include "vehicle/CarReleaseGuideAreaDetector.h"

namespace hitch::test {
namespace {

using platform::Vector3;

class CarAreaDetectorTest : public VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        FlatGround();
        SpawnTruck(Vector3::zero());
        AttachTruckLoadComponents(false);
        log.Listen<OnCarEnterLevelCompleteAreaEventArgs, OnCarTouchReleaseGuideAreaEventArgs,
                   OnCarContactAccurateAreaEventArgs>();
    }
    // Turns a solid StaticBox into a trigger, so the truck can stand inside it instead of
    // colliding with it. Layer and tag are what a detector can tell areas apart by; with a null
    // tag the box keeps the tag it was created with.
    static platform::GameObject* Trigger(Vector3 position, Vector3 size, int layer,
                                         const char* tag = nullptr) {
        platform::GameObject* go = StaticBox("Area", position, size, layer);
        go->GetComponent<platform::BoxCollider>()->SetIsTrigger(true);
        if (tag) go->SetTag(tag);
        return go;
    }
    VehicleEventLog log;
};

TEST_F(CarAreaDetectorTest, LevelCompleteFiresOnceThenTheDetectorIsGone) {
    truck->AddComponent(MakeLightweightComponent<CarLevelCompleteAreaDetector>());
    // Inside the accurate-area sphere's reach but clear of the truck's body: no early win.
    Trigger({0, 1, 5.5f}, {4, 2, 1}, VehicleLayers::kLevelCompleteLayer);
    Frames(10);
    EXPECT_EQ(log.Count(OnCarEnterLevelCompleteAreaEventArgs::UniqueId()), 0);
    // Two overlapping level-complete areas around the truck: one event.
    Trigger({0, 1, 0}, {6, 4, 8}, VehicleLayers::kLevelCompleteLayer);
    Trigger({0, 1, 0}, {7, 4, 9}, VehicleLayers::kLevelCompleteLayer);
    // Both boxes already contain the truck when stepping starts, so a detector that reported each
    // overlap would log two events here.
    Frames(5);
    EXPECT_EQ(log.Count(OnCarEnterLevelCompleteAreaEventArgs::UniqueId()), 1);
    EXPECT_FALSE(truck->ContainComponent(CarLevelCompleteAreaDetector::ClassId()));
}

TEST_F(CarAreaDetectorTest, OtherLayersDoNotComplete) {
    truck->AddComponent(MakeLightweightComponent<CarLevelCompleteAreaDetector>());
    // Same box as the first winning area above, but on layer 0, so the layer alone decides the
    // outcome.
    Trigger({0, 1, 0}, {6, 4, 8}, 0);
    Frames(5);
    EXPECT_EQ(log.Count(OnCarEnterLevelCompleteAreaEventArgs::UniqueId()), 0);
    // The detector leaves the truck on a win, so finding it still attached shows the overlap was
    // not taken for one.
    EXPECT_TRUE(truck->ContainComponent(CarLevelCompleteAreaDetector::ClassId()));
}

TEST_F(CarAreaDetectorTest, ReleaseGuideOnlyOnTheFirstLevelAndOnlyOnce) {
    CarReleaseGuideAreaDetector::TryAddThisComponentTo(truck);  // no player data: no detector
    EXPECT_FALSE(truck->ContainComponent(CarReleaseGuideAreaDetector::ClassId()));
    GameDataSystem::Create(::testing::TempDir() + "vehicle-save.dat", std::vector<uint8_t>{}, false);
    // Guards the next step: the detector is expected because the level is 1, and a save with
    // another level stops the test here.
    ASSERT_EQ(GameDataSystem::Current()->VirtualLevel(), 1);
    CarReleaseGuideAreaDetector::TryAddThisComponentTo(truck);
    ASSERT_TRUE(truck->ContainComponent(CarReleaseGuideAreaDetector::ClassId()));
    // Both boxes sit on layer 0 and carry the tag, whereas the level-complete areas are given a
    // layer and no tag.
    Trigger({0, 1, 0}, {6, 4, 8}, 0, "ReleaseGuideArea");
    Trigger({0, 1, 0}, {7, 4, 9}, 0, "ReleaseGuideArea");
    Frames(5);
    EXPECT_EQ(log.Count(OnCarTouchReleaseGuideAreaEventArgs::UniqueId()), 1);
    EXPECT_FALSE(truck->ContainComponent(CarReleaseGuideAreaDetector::ClassId()));
}

TEST_F(CarAreaDetectorTest, AccurateAreaDistanceIsReportedEveryStep) {
    auto* detector = truck->AddComponent(MakeLightweightComponent<CarRaceNormalAccurateAreaDetector>());
    const float r = detector->DetectSphereRadius();
    EXPECT_FLOAT_EQ(r, truck->AccurateAreaDetectTrigger()->Radius());
    // Nothing near: the largest float, every step.
    Frames(3);
    // Kept as a baseline, since the exact number of events from the first three frames is left
    // open; the final count is measured against it.
    const int before = log.Count(OnCarContactAccurateAreaEventArgs::UniqueId());
    EXPECT_GE(before, 1);
    EXPECT_EQ(log.entries.back().distance, std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(log.entries.back().radius, r);
    // An area 4 m ahead of the sphere's centre, on layer 9.
    const Vector3 c = truck->AccurateAreaDetectTrigger()->GetTransform()->TransformPoint(
        truck->AccurateAreaDetectTrigger()->Center());
    // The box is 1 m deep and its middle is 4.5 m ahead, so its near face is 4.5 - 0.5 = 4 m from
    // the centre.
    platform::GameObject* area =
        StaticBox("Precise", c + Vector3(0, 0, 4.5f), {4, 2, 1}, VehicleLayers::kAccurateAreaLayer);
    Frames(2);
    // The first check takes the collider's own closest point as reference, the second the distance
    // worked out by hand.
    EXPECT_NEAR(log.entries.back().distance,
                (c - area->GetComponent<platform::BoxCollider>()->ClosestPoint(c)).magnitude(), 1e-3f);
    EXPECT_NEAR(log.entries.back().distance, 4.0f, 0.05f);
    // The centre inside the area: 0.
    area->GetTransform()->SetPosition(c);
    Frames(2);
    // The closest point to a position inside a box is that position itself, hence a distance of 0
    // and not the depth to a face.
    EXPECT_FLOAT_EQ(log.entries.back().distance, 0.0f);
    // One event per step, whether or not an area is near: two frames at 4 m and two at 0 add four.
    EXPECT_EQ(log.Count(OnCarContactAccurateAreaEventArgs::UniqueId()), before + 4);
}

TEST_F(CarAreaDetectorTest, ZeroDetectionRadiusIsAContentError) {
    auto* detector = truck->AddComponent(MakeLightweightComponent<CarRaceNormalAccurateAreaDetector>());
    // Zeroed after attaching, so the error depends on the radius being read from the trigger at
    // the call.
    truck->AccurateAreaDetectTrigger()->SetRadius(0);
    try {
        detector->DetectSphereRadius();
        FAIL() << "expected an error";
    } catch (const GameLogicException& e) {
        // The text is compared exactly, so rewording the message means changing it here too. It
        // says that the radius of the sphere trigger that detects entry into the accurate area
        // cannot be 0.
        EXPECT_STREQ(e.what(), "检测是否进入精确操作区的球形trigger的半径不能为0");
    }
    ErrorLog errors;
    Frames(2);  // the step ends without firing; the loop goes on
    EXPECT_EQ(log.Count(OnCarContactAccurateAreaEventArgs::UniqueId()), 0);
}

TEST_F(CarAreaDetectorTest, EngineSmokeFollowsChangesOnly) {
    ASSERT_TRUE(truck->ContainComponent(CarFxEffectEngineSmoke::ClassId()));  // from loading
    truck->AddComponent(MakeLightweightComponent<CarEngine>());
    platform::ParticleSystem* smoke = truck->EngineSmokeFx().at(0);
    Frames(3);
    EXPECT_FALSE(smoke->IsEmitting());
    Drive(CarControlType::Drive, 0, 3);
    EXPECT_TRUE(smoke->IsEmitting());
    // Not re-played every frame: a stop from elsewhere sticks until the next change.
    smoke->Stop();
    Drive(CarControlType::Drive, 0, 3);
    EXPECT_FALSE(smoke->IsEmitting());
    Drive(CarControlType::Brake, 0, 3);
    EXPECT_FALSE(smoke->IsEmitting());
    // Started from outside while the control stays on Brake, the reverse of the stop made under
    // Drive above.
    smoke->Play();
    Drive(CarControlType::Brake, 0, 3);
    EXPECT_TRUE(smoke->IsEmitting());  // and not stopped every frame either
    // Two real changes, on and then off, end the smoke that the outside Play had started.
    Drive(CarControlType::Drive, 0, 3);
    Drive(CarControlType::Brake, 0, 3);
    EXPECT_FALSE(smoke->IsEmitting());
    // Detaching clears the puffs.
    Drive(CarControlType::Drive, 0, 30);
    // Particles must exist before the detach, or the count of 0 afterwards would prove nothing.
    ASSERT_GT(smoke->ParticleCount(), 0);
    truck->RemoveComponent(CarFxEffectEngineSmoke::ClassId());
    EXPECT_EQ(smoke->ParticleCount(), 0);
}

TEST_F(CarAreaDetectorTest, FireworksWaitTheDelayAndASecondEventRestartsIt) {
    ASSERT_TRUE(truck->ContainComponent(CarFxEffectFirework::ClassId()));  // from loading
    auto* events = platform::FrameworkServices::Get<platform::EventService>();
    // True when no firework is idle. An empty list would also give true, which the first
    // EXPECT_FALSE below would expose.
    const auto playing = [this] {
        for (auto* fx : truck->FireworkFx())
            if (!fx->IsPlaying()) return false;
        return true;
    };
    const auto& setting = SettingUtility::GameSetting();
    const float delay = setting ? setting->FxParam().FireworkPlayDelay() : 1.0f;
    // With a delay of 1 s this is 60 frames. The checks then fall 31 frames after the first event,
    // 46 after the second (77 after the first), and 76 after the second.
    const int delayFrames = static_cast<int>(delay * 60);
    // The halves and three quarters below round down; a very short delay would leave no margin
    // between the checks and the moment of play.
    ASSERT_GE(delayFrames, 6);
    events->Fire(nullptr, OnCarEnterLevelCompleteAreaEventArgs::Create());
    Frames(1 + delayFrames / 2);  // delivered, then half the delay
    EXPECT_FALSE(playing());
    events->Fire(nullptr, OnCarEnterLevelCompleteAreaEventArgs::Create());
    Frames(1 + delayFrames * 3 / 4);  // past the first event's delay, not the second's
    EXPECT_FALSE(playing());
    Frames(delayFrames / 2);
    EXPECT_TRUE(playing());
    truck->RemoveComponent(CarFxEffectFirework::ClassId());
    EXPECT_FALSE(playing());
}

}  // namespace
}  // namespace hitch::test
