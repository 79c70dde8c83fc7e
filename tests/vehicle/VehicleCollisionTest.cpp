#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "VehicleEventLog.h"
#include "VehicleTestSupport.h"
#include "platform/core/Random.h"
#include "runtime/events/OnTrailerCollisionEventArgs.h"
#include "runtime/events/OnTruckCollisionEventArgs.h"
#include "scene/ElementInteractiveItem.h"
#include "scene/SceneComponents.h"
#include "vehicle/CarCollisionDetector.h"
#include "vehicle/CarEngine.h"
#include "vehicle/CarHealth.h"
#include "vehicle/TrailerCollisionDetector.h"

namespace hitch::test {
namespace {

using platform::Quaternion;
using platform::Vector3;

class VehicleCollisionTest : public VehicleFixture {
protected:
    /// The rig as play starts: held components gone, engine, health and detectors on.
    void StartPlay(Vector3 position, Quaternion rotation = Quaternion::identity()) {
        SpawnRig(position, rotation);
        Frames(30);
        truck->RemoveComponent(CarFixedBeforeStart::ClassId());
        trailer->RemoveComponent(TrailerFixedBeforeStart::ClassId());
        truck->AddComponent(MakeLightweightComponent<CarEngine>());
        truck->AddComponent(MakeLightweightComponent<CarHealth>());
        truck->AddComponent(MakeLightweightComponent<CarCollisionDetector>());
        trailer->AddComponent(MakeLightweightComponent<TrailerCollisionDetector>());
    }
    float ForwardSpeed() const {
        return Vector3::Dot(truck->Rigidbody()->Velocity(),
                            truck->Rigidbody()->Rotation() * Vector3::forward());
    }
    float HitchGap() const {
        return (truck->JointAnchor()->Position() - trailer->JointAnchor()->Position()).magnitude();
    }
};

TEST_F(VehicleCollisionTest, TopSpeedIntoAWallIsOneHitAtTheRightSpeed) {
    FlatGround();
    StartPlay(Vector3::zero());
    VehicleEventLog log;
    log.Listen<OnTruckCollisionEventArgs, OnTrailerCollisionEventArgs, OnCarGetCollisionDamageEventArgs>();
    const float wallZ = 60;
    StaticBox("Wall", {0, 2, wallZ + 0.25f}, {12, 4, 0.5f}, 0);
    // The speed just before the contact: the event arrives a frame after the step that saw it.
    float speeds[3] = {};
    int hitFrame = -1;
    for (int i = 0; i < 15 * 60 && hitFrame < 0; ++i) {
        speeds[i % 3] = ForwardSpeed();
        Drive(CarControlType::Drive, 0, 1);
        if (log.Count(OnTruckCollisionEventArgs::UniqueId()) > 0) hitFrame = i;
    }
    ASSERT_GE(hitFrame, 0) << "never reached the wall";
    const float approach = std::max(speeds[0], std::max(speeds[1], speeds[2]));
    EXPECT_GT(approach, 0.9f * truck->CarSetting()->EngineParameter().MAXForwardSpeed());
    // The driver lets go: the truck rests against the wall, still the one contact.
    Drive(CarControlType::Brake, 0, 120);
    // One hard contact; settling against the wall afterwards only touches it softly.
    const float damageSpeed = truck->CarSetting()->CollisionParameter().DecreaseHealthMinCollisionSpeed();
    int hard = 0;
    const VehicleEventLog::Entry* first = nullptr;
    for (const auto& e : log.entries) {
        if (e.id != OnTruckCollisionEventArgs::UniqueId()) continue;
        if (!first) first = &e;
        hard += e.speed >= damageSpeed;
    }
    EXPECT_EQ(hard, 1);
    const auto* hit = first;
    EXPECT_EQ(hit->layer, 0);
    EXPECT_NEAR(hit->speed, approach, 0.15f * approach);
    // No tunnelling: the front of the truck stopped at the wall.
    EXPECT_LT(truck->Rigidbody()->Position().z, wallZ);
    EXPECT_LT(HitchGap(), 0.02f);
    // Outside the immunity interval a hit that hard costs one heart.
    EXPECT_EQ(log.Count(OnCarGetCollisionDamageEventArgs::UniqueId()), 1);
    EXPECT_EQ(truck->GetComponent<CarHealth>(CarHealth::ClassId())->Hp(), 2);
    RecordProperty("WallApproachCmPerS", static_cast<int>(approach * 100));
    RecordProperty("WallReportedCmPerS", static_cast<int>(hit->speed * 100));
}

// A cone as the levels place them, taken from the first level's scene.
platform::GameObject* LevelCone(Vector3 position) {
    std::ifstream in(std::string(HITCH_SOURCE_ASSETS_DIR) + "/Game/Scene/LevelScene/1.scene");
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (const auto& o : scene.at("objects"))
        if (o.value("name", "") == "Cone0") {
            nlohmann::json node = o;
            node["transform"]["position"] = {position.x, position.y, position.z};
            return platform::ObjectLoader::Instantiate({{"root", node}}, "LevelScene/1.scene#Cone0");
        }
    return nullptr;
}

struct ConeNudge {
    float speed;  ///< m/s the driver holds into the cone and on past it
    int hearts;
};

class ConeNudgeTest : public VehicleCollisionTest, public ::testing::WithParamInterface<ConeNudge> {};

TEST_P(ConeNudgeTest, ATruckNudgingAConeLosesAtMostOneHeart) {
    const ConeNudge c = GetParam();
    RegisterSceneComponents();
    FlatGround();
    StartPlay(Vector3::zero());
    const float damageSpeed = truck->CarSetting()->CollisionParameter().DecreaseHealthMinCollisionSpeed();
    platform::GameObject* cone = LevelCone({0, 0, 8 + c.speed * c.speed});
    ASSERT_NE(cone, nullptr);
    levelObjects.push_back(cone);
    auto* item = cone->GetComponent<ElementInteractiveItem>();
    VehicleEventLog log;
    log.Listen<OnTruckCollisionEventArgs, OnCarGetCollisionDamageEventArgs>();
    auto hold = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            Drive(ForwardSpeed() < c.speed ? CarControlType::Drive : CarControlType::Brake, 0, 1);
    };
    float contactSpeed = -1;
    for (int i = 0; i < 40 * 60 && contactSpeed < 0; ++i) {
        hold(1);
        if (log.Count(OnTruckCollisionEventArgs::UniqueId()) > 0) contactSpeed = log.entries.front().speed;
    }
    ASSERT_GE(contactSpeed, 0) << "never reached the cone";
    EXPECT_TRUE(item->IsActive()) << "the cone was knocked";
    EXPECT_EQ(contactSpeed >= damageSpeed, c.hearts == 1) << "contact at " << contactSpeed << " m/s";
    // On into the cone for a while, then the driver lets go and the truck rests near it.
    hold(6 * 60);
    Drive(CarControlType::Brake, 0, 3 * 60);
    EXPECT_EQ(log.Count(OnCarGetCollisionDamageEventArgs::UniqueId()), c.hearts);
    EXPECT_EQ(truck->GetComponent<CarHealth>(CarHealth::ClassId())->Hp(), 3 - c.hearts);
    RecordProperty("ConeContacts", log.Count(OnTruckCollisionEventArgs::UniqueId()));
}

// A creep that costs nothing, a nudge and a hard knock that cost one heart each.
INSTANTIATE_TEST_SUITE_P(Speeds, ConeNudgeTest,
                         ::testing::Values(ConeNudge{1, 0}, ConeNudge{4, 1}, ConeNudge{8, 1}));

/// Seeded random drives of 20 s among obstacles.
class HitchSoakTest : public VehicleCollisionTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    /// Returns the largest distance between the two hitch points seen.
    float Run(uint32_t seed) {
        platform::RandomGenerator random(seed);
        FlatGround();
        for (int i = 0; i < 14; ++i) {
            const Vector3 p{random.Range(-30.0f, 30.0f), 0, random.Range(-30.0f, 30.0f)};
            if (p.magnitude() < 9) continue;  // leave the start clear
            const Vector3 size{random.Range(0.5f, 3.0f), random.Range(0.3f, 2.0f), random.Range(0.5f, 3.0f)};
            StaticBox("Obstacle", p + Vector3(0, size.y / 2, 0), size, 0,
                      Quaternion::Euler(0, random.Range(0.0f, 90.0f), 0));
        }
        StartPlay(Vector3::zero(), Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0));
        float worst = HitchGap();
        CarControlType control = CarControlType::Drive;
        float steer = 0;
        for (int i = 0; i < 20 * 60; ++i) {
            if (i % 45 == 0) {
                const float pick = random.Range(0.0f, 1.0f);
                control = pick < 0.6f ? CarControlType::Drive
                                      : (pick < 0.85f ? CarControlType::Reverse : CarControlType::Brake);
                steer = random.Range(-1.0f, 1.0f);
            }
            Drive(control, steer, 1);
            worst = std::max(worst, HitchGap());
            if (!std::isfinite(worst)) return worst;
        }
        return worst;
    }
};

TEST_P(HitchSoakTest, TheHitchNeverSeparates) {
    const float worst = Run(GetParam());
    EXPECT_LT(worst, 0.02f) << "seed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Seeds, HitchSoakTest, ::testing::Range(1u, 51u));
// A drive that once lifted the truck off a low obstacle and tore the hitch apart (the slope
// cancellation took more than the weight while a wheel pressed against the obstacle's side).
INSTANTIATE_TEST_SUITE_P(Regression, HitchSoakTest, ::testing::Values(1055u));

}  // namespace
}  // namespace hitch::test

namespace hitch::test {
namespace {

class HitchSoakReleaseTest : public HitchSoakTest {};

// A thousand drives take a while: optimised builds only.
TEST_F(HitchSoakReleaseTest, AThousandDrivesNeverSeparateTheHitch) {
#ifndef NDEBUG
    GTEST_SKIP() << "release builds only";
#else
    float worst = 0;
    uint32_t worstSeed = 0;
    for (uint32_t seed = 1001; seed <= 2000; ++seed) {
        if (seed > 1001) {
            TearDown();
            SetUp();
        }
        const float gap = Run(seed);
        if (!(gap <= worst)) {
            worst = gap;
            worstSeed = seed;
        }
    }
    std::printf("largest hitch gap over 1000 drives: %.4f m (seed %u)\n", worst, worstSeed);
    RecordProperty("LargestHitchGapMicrometres", static_cast<int>(worst * 1e6f));
    EXPECT_LT(worst, 0.02f);
#endif
}

}  // namespace
}  // namespace hitch::test
