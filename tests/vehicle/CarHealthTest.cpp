/*
 * Feeds contact events to a truck's health and checks the points lost, the damage events and the
 * final crash. SetUp attaches the health component and subscribes the log; Hit and HitBy then fire
 * a contact and step one frame to deliver it. Health is immune for a while after attaching and
 * after a hit that costs, so tests call PassImmunity before a hit whose result must not depend on
 * that interval.
 */
#include <gtest/gtest.h>

#include "VehicleEventLog.h"
#include "VehicleTestSupport.h"
#include "runtime/events/OnCarCrashedEventArgs.h"
#include "runtime/events/OnTrailerCollisionEventArgs.h"
#include "runtime/events/OnTruckCollisionEventArgs.h"
#include "scene/ElementInteractiveItem.h"
#include "scene/ElementInteractiveItemGroup.h"
#include "scene/SceneElementSystem.h"
#include "vehicle/CarHealth.h"

namespace hitch::test {
namespace {

class CarHealthTest : public VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        FlatGround();
        SpawnTruck(platform::Vector3::zero());
        health = truck->AddComponent(MakeLightweightComponent<CarHealth>());
        log.Listen<OnCarGetCollisionDamageEventArgs, OnCarCrashedEventArgs>();
    }
    /// A contact event as the detectors send it; delivered on the next frame.
    void Hit(float speed, int layer = 0, bool trailerContact = false) {
        auto* events = platform::FrameworkServices::Get<platform::EventService>();
        if (trailerContact)
            events->Fire(nullptr, OnTrailerCollisionEventArgs::Create(layer, speed));
        else
            events->Fire(nullptr, OnTruckCollisionEventArgs::Create(layer, speed));
        Frames(1);
    }
    /// A truck contact with `other`, as the detector sends it.
    void HitBy(platform::GameObject* other, float speed) {
        // Layer 0 is a layer that costs, so the outcome rests on the speed, the interval and which
        // object was touched.
        platform::FrameworkServices::Get<platform::EventService>()->Fire(
            nullptr, OnTruckCollisionEventArgs::Create(0, speed, other));
        Frames(1);
    }
    // 70 frames are about 1.17 s, which leaves some margin over the interval.
    void PassImmunity() { Frames(70); }  // the 1 s interval at 60 frames a second
    // Counts damage events that have reached the log, which lags the health value by a frame.
    int Damage() const { return log.Count(OnCarGetCollisionDamageEventArgs::UniqueId()); }

    CarHealth* health = nullptr;
    VehicleEventLog log;
};

TEST_F(CarHealthTest, StartsWithFullHealthAndAnImmuneInterval) {
    EXPECT_EQ(health->Hp(), 3);
    EXPECT_FALSE(health->CanGetCollisionDamage());
    Hit(20);
    EXPECT_EQ(health->Hp(), 3);
    PassImmunity();
    EXPECT_TRUE(health->CanGetCollisionDamage());
}

TEST_F(CarHealthTest, SpeedAtTheLimitCostsAPointJustBelowDoesNot) {
    PassImmunity();
    // The largest float below 2, so the pair of hits pins the limit as inclusive. The second hit
    // follows without a wait, so a hit too slow to cost must not start the immune interval.
    Hit(std::nextafter(2.0f, 0.0f));
    EXPECT_EQ(health->Hp(), 3);
    Hit(2.0f);
    EXPECT_EQ(health->Hp(), 2);
    // The damage event is sent while the contact is being handled and needs one more frame to
    // reach the log.
    Frames(1);
    ASSERT_EQ(Damage(), 1);
    EXPECT_EQ(log.Last(OnCarGetCollisionDamageEventArgs::UniqueId())->hp, 2);
}

TEST_F(CarHealthTest, GroundAndKerbLayersNeverCost) {
    PassImmunity();
    Hit(30, VehicleLayers::kGroundLayer);
    Hit(30, VehicleLayers::kKerbLayer);
    EXPECT_EQ(health->Hp(), 3);
    // Costs a point right after two ignored hits, so contacts with ground and kerb must not start
    // the immune interval either.
    Hit(30, VehicleLayers::kVehicleLayer);
    EXPECT_EQ(health->Hp(), 2);
}

TEST_F(CarHealthTest, HitsHalfASecondApartCostOnePoint) {
    PassImmunity();
    Hit(5);
    // With the frame inside Hit this makes 30 frames, half of the 1 s interval.
    Frames(29);
    Hit(5);
    EXPECT_EQ(health->Hp(), 2);
    PassImmunity();
    Hit(5);
    EXPECT_EQ(health->Hp(), 1);
}

TEST_F(CarHealthTest, TrailerContactsShareTheTrucksHealth) {
    PassImmunity();
    Hit(5, 0, true);
    EXPECT_EQ(health->Hp(), 2);
    Frames(30);
    Hit(5, 0, false);  // the shared immunity interval
    EXPECT_EQ(health->Hp(), 2);
}

TEST_F(CarHealthTest, TheThirdHitCrashesOnceAndLaterHitsSendNothing) {
    // Health goes 3, 2, 1, 0 over three hits; the fourth finds nothing left and must add neither a
    // damage event nor a crash.
    for (int i = 0; i < 4; ++i) {
        PassImmunity();
        Hit(5);
    }
    Frames(2);
    EXPECT_EQ(health->Hp(), 0);
    ASSERT_EQ(Damage(), 3);
    EXPECT_EQ(log.Last(OnCarGetCollisionDamageEventArgs::UniqueId())->hp, 0);
    EXPECT_EQ(log.Count(OnCarCrashedEventArgs::UniqueId()), 1);
    // The crash comes after the damage event that took the last point.
    EXPECT_EQ(log.entries.back().id, OnCarCrashedEventArgs::UniqueId());
}

TEST_F(CarHealthTest, APropCostsOnePointAtMostAndOtherThingsEveryTime) {
    SceneElementSystem::Create();
    platform::GameObject* cone = platform::GameObject::Create("Cone");
    levelObjects.push_back(cone);
    cone->AddComponent<ElementInteractiveItem>();
    platform::GameObject* crates = platform::GameObject::Create("Crates");
    levelObjects.push_back(crates);
    crates->AddComponent<ElementInteractiveItemGroup>();
    // Both crates are children of the group object, which is what makes them parts of one stack
    // that pays once.
    platform::GameObject* crate0 = platform::GameObject::Create("Crate0", crates->GetTransform());
    platform::GameObject* crate1 = platform::GameObject::Create("Crate1", crates->GetTransform());
    platform::GameObject* wall = platform::GameObject::Create("Wall");
    levelObjects.push_back(wall);

    PassImmunity();
    HitBy(cone, 5);
    EXPECT_EQ(health->Hp(), 2) << "the knock";
    // Waiting first means the unchanged health below comes from the cone being remembered, not
    // from immunity; the higher speed makes no difference.
    PassImmunity();
    HitBy(cone, 9);
    EXPECT_EQ(health->Hp(), 2) << "the same cone rolling against the truck";
    // No wait is needed here, because the repeated cone contact cost nothing and so started no
    // interval. The wall after the second crate relies on the same rule.
    HitBy(crate0, 5);
    EXPECT_EQ(health->Hp(), 1) << "another prop";
    PassImmunity();
    HitBy(crate1, 5);
    EXPECT_EQ(health->Hp(), 1) << "another part of the same stack";
    HitBy(wall, 5);
    EXPECT_EQ(health->Hp(), 0) << "a wall costs every time";
}

TEST_F(CarHealthTest, DetachingUnsubscribes) {
    // With immunity over, the hit below would cost a point if the component were still subscribed.
    PassImmunity();
    truck->RemoveComponent(CarHealth::ClassId());
    Hit(5);
    Frames(1);
    EXPECT_EQ(Damage(), 0);
}

}  // namespace
}  // namespace hitch::test
