/*
 * Checks the three ways a play ends here: falling off the ground, leaving the level's bounds and
 * lying on the roof. CrashWatch collects the reason from each crash event, and the tests compare
 * the whole list, so a wrong reason and a repeated event both fail. The driving tests lay their
 * ground, call StartPlay, then drive until a reason arrives; the roof test places the truck by
 * hand and counts frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VehicleTestSupport.h"
#include "platform/core/Scene.h"
#include "platform/framework/EventService.h"
#include "platform/framework/Trackable.h"
#include "runtime/events/OnCarCrashedEventArgs.h"
#include "vehicle/CarPlayableAreaDetector.h"

namespace hitch::test {
namespace {

using platform::Quaternion;
using platform::Vector3;

// The crash events as the fail flow sees them.
struct CrashWatch : platform::Trackable {
    // Declared before the subscription, so it is built first and destroyed last, and the handler
    // has a list to write to for as long as the subscription exists.
    std::vector<CarCrashReason> reasons;
    platform::EventSubscription crashed =
        platform::Events()->Listen(OnCarCrashedEventArgs::UniqueId(), {this, &CrashWatch::On});
    void On(void*, platform::EventArgs& e) {
        reasons.push_back(static_cast<OnCarCrashedEventArgs&>(e).Reason());
    }
};

class CarPlayableAreaDetectorTest : public VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        // The handler is bound to the object's address, so the watch lives on the heap. It is made
        // after the base SetUp and released before the base TearDown.
        crashes = std::make_unique<CrashWatch>();
    }
    void TearDown() override {
        crashes.reset();
        VehicleFixture::TearDown();
    }
    // Lets the rig settle for half a second, then takes the separate start holds off truck and
    // trailer before adding the engine and the detector.
    void StartPlay() {
        SpawnRig(Vector3::zero());
        Frames(30);
        truck->RemoveComponent(CarFixedBeforeStart::ClassId());
        trailer->RemoveComponent(TrailerFixedBeforeStart::ClassId());
        truck->AddComponent(MakeLightweightComponent<CarEngine>());
        detector = truck->AddComponent(MakeLightweightComponent<CarPlayableAreaDetector>());
    }
    // Drives on until the play ends or `seconds` pass.
    void DriveUntilTheEnd(float seconds) {
        for (int i = 0; i < seconds * 60 && Reasons().empty(); ++i) Drive(CarControlType::Drive, 0, 1);
        Drive(CarControlType::Drive, 0, 60);  // and on: the end is sent once
    }

    CarPlayableAreaDetector* detector = nullptr;
    std::unique_ptr<CrashWatch> crashes;
    const std::vector<CarCrashReason>& Reasons() const { return crashes->reasons; }
};

TEST_F(CarPlayableAreaDetectorTest, DrivingOffTheEdgeOfTheGroundEndsThePlay) {
    // A 40 m ground centred on the origin has its far edge at z = 20, the value checked at the
    // end.
    FlatGround(40);
    StartPlay();
    EXPECT_NEAR(detector->GroundBottom(), 0, 0.01f);
    DriveUntilTheEnd(20);
    ASSERT_EQ(Reasons(), std::vector<CarCrashReason>{CarCrashReason::FellOff});
    EXPECT_LT(truck->Rigidbody()->Position().y, -CarPlayableAreaDetector::FallDepth);
    EXPECT_GT(truck->Rigidbody()->Position().z, 20) << "it went over the far edge";
}

TEST_F(CarPlayableAreaDetectorTest, DrivingBeyondTheLevelsBoundsEndsThePlay) {
    // A wide landform in a scene of its own; the level (the scene of its parameters) is a
    // road of 60 m.
    platform::Scene* landform = platform::SceneManager::CreateScene("Landform");
    // Moving the ground to another scene keeps its 400 m out of the level's bounds while the truck
    // can still drive on it.
    platform::SceneManager::MoveGameObjectToScene(FlatGround(400), landform);
    // Centred at z = 10 and 60 m long, the road runs from -20 to 40, and its top is at -0.02 +
    // 0.02 = 0.
    levelObjects.push_back(StaticBox("Road", {0, -0.02f, 10}, {9, 0.04f, 60}, VehicleLayers::kGroundLayer));
    StartPlay();
    EXPECT_NEAR(detector->LevelBounds().max().z, 40, 0.1f);
    DriveUntilTheEnd(40);
    ASSERT_EQ(Reasons(), std::vector<CarCrashReason>{CarCrashReason::OutOfBounds});
    EXPECT_GT(truck->Rigidbody()->Position().z, 40 + CarPlayableAreaDetector::BoundsMargin);
    EXPECT_GT(truck->Rigidbody()->Position().y, -1) << "still on the landform's ground";
    platform::SceneManager::UnloadScene(landform);
}

TEST_F(CarPlayableAreaDetectorTest, LyingOnItsRoofForThreeSecondsEndsThePlay) {
    FlatGround();
    SpawnTruck({0, 2.5f, 0}, Quaternion::Euler(0, 0, 180));
    detector = truck->AddComponent(MakeLightweightComponent<CarPlayableAreaDetector>());
    // 150 frames are 2.5 s: short of the three seconds, and over 2.4 only if counting starts
    // almost at once.
    Frames(150);
    EXPECT_GT(detector->FlippedSeconds(), 2.4f) << "it lies on its roof";
    // Put back on its wheels before the three seconds: the count starts again.
    ASSERT_TRUE(Reasons().empty());
    truck->Rigidbody()->SetPosition({0, 1, 0});
    truck->Rigidbody()->SetRotation(Quaternion::identity());
    Frames(30);
    EXPECT_EQ(detector->FlippedSeconds(), 0);
    // Over again, and left there.
    truck->Rigidbody()->SetPosition({0, 2.5f, 0});
    truck->Rigidbody()->SetRotation(Quaternion::Euler(0, 0, 180));
    // 170 frames are about 2.8 s. Had the earlier 2.5 s been kept, the play would have ended by
    // now; 60 more frames bring the new count past three seconds.
    Frames(170);
    EXPECT_TRUE(Reasons().empty());
    Frames(60);
    EXPECT_EQ(Reasons(), std::vector<CarCrashReason>{CarCrashReason::Flipped});
}

}  // namespace
}  // namespace hitch::test
