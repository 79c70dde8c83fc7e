#include <gtest/gtest.h>

#include <vector>

#include "vehicle/WheelController.h"

namespace hitch {
namespace {

using platform::RaycastHit;
using platform::Vector3;

RaycastHit Hit(Vector3 point, Vector3 normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    return h;
}

TEST(WheelControllerTest, CastsAThirdOfTheBatchRoundedUp) {
    struct Case {
        int count, cast;
    };
    for (Case c : {Case{25, 9}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{9, 3}, Case{0, 1}})
        EXPECT_EQ(WheelController::CastRayCount(c.count), c.cast) << c.count;
}

TEST(WheelControllerTest, NoAcceptedHitMeansAirborneWithZeroVectors) {
    std::vector<RaycastHit> hits(9);                     // all empty: distance 0
    hits[2] = Hit({0, 0.2f, 0}, Vector3::down(), 0.3f);  // underside in the near half: ignored
    auto g = WheelController::AverageHits(hits, Vector3::up(), 0.5f);
    EXPECT_FALSE(g.grounded);
    EXPECT_EQ(g.point, Vector3::zero());
    EXPECT_EQ(g.normal, Vector3::zero());
}

TEST(WheelControllerTest, HitAcceptanceByNormalAndDistance) {
    struct Case {
        Vector3 normal;
        float distance;
        bool accepted;
    };
    const Case cases[] = {
        {Vector3::up(), 0.1f, true},      // facing the wheel's up: always
        {Vector3::down(), 0.49f, false},  // facing away, near half: the underside of something
        {Vector3::down(), 0.5f, true},    // facing away, far half (distance ≥ radius)
        {Vector3::up(), 0.0f, false},     // zero distance never counts
        {Vector3::up(), -1.0f, false},
    };
    for (const Case& c : cases) {
        RaycastHit h = Hit({0, -0.4f, 0}, c.normal, c.distance);
        EXPECT_EQ(WheelController::AverageHits({&h, 1}, Vector3::up(), 0.5f).grounded, c.accepted)
            << c.normal.y << " " << c.distance;
    }
}

TEST(WheelControllerTest, AverageWeighsNearerHitsMore) {
    // Weights: 1 - d/(2r), at least 0.1.
    RaycastHit hits[] = {Hit({0, 0, 0}, Vector3::up(), 0.25f),                  // w = 0.75
                         Hit({1, 0, 0}, Vector3(1, 1, 0).normalized(), 0.75f),  // w = 0.25
                         Hit({100, 0, 0}, Vector3::up(), 0.99f)};               // w = 0.1 (floor)
    auto g = WheelController::AverageHits(hits, Vector3::up(), 0.5f);
    ASSERT_TRUE(g.grounded);
    EXPECT_NEAR(g.point.x, (0 * 0.75f + 1 * 0.25f + 100 * 0.1f) / 1.1f, 1e-4f);
    EXPECT_NEAR(g.normal.magnitude(), 1.0f, 1e-5f);
    EXPECT_GT(g.normal.y, g.normal.x);
}

TEST(WheelControllerTest, BottomPointLiesOnTheLowerHalfOfTheCircle) {
    const Vector3 centre{0, 1, 0};
    // Straight below the centre: the bottom is one radius down.
    Vector3 b = WheelController::BottomPoint({0, 0.7f, 0}, centre, Vector3::forward(), Vector3::up(), 0.5f);
    EXPECT_EQ(b, Vector3(0, 0.5f, 0));
    // Forward offset 0.3 of radius 0.5: down by 0.4.
    b = WheelController::BottomPoint({0, 0.9f, 0.3f}, centre, Vector3::forward(), Vector3::up(), 0.5f);
    EXPECT_NEAR(b.z, 0.3f, 1e-5f);
    EXPECT_NEAR(b.y, 0.6f, 1e-5f);
    // At the rim the bottom point is the rim point itself.
    b = WheelController::BottomPoint({0, 1, 0.5f}, centre, Vector3::forward(), Vector3::up(), 0.5f);
    EXPECT_NEAR(b.y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace hitch
