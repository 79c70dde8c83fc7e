#include <gtest/gtest.h>

#include "vehicle/CarWheelFriction.h"
#include "vehicle/WheelBottomOutHandle.h"

namespace hitch {
namespace {

void ExpectNear(platform::Vector3 a, platform::Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-2f);
    EXPECT_NEAR(a.y, b.y, 1e-2f);
    EXPECT_NEAR(a.z, b.z, 1e-2f);
}

using platform::Quaternion;
using platform::Vector3;

TEST(CarWheelFrictionTest, RollingDirectionFollowsTheGroundAndTheSteering) {
    const Vector3 r0 = CarWheelFriction::RollingDirection(Quaternion::identity(), Vector3::up(), 0);
    EXPECT_EQ(r0, Vector3::forward());
    const Vector3 r30 = CarWheelFriction::RollingDirection(Quaternion::identity(), Vector3::up(), 30);
    EXPECT_GT(r30.x, 0);  // positive steering turns toward right
    // On a slope the rolling direction lies in the ground plane.
    const Vector3 n = Quaternion::Euler(-10, 0, 0) * Vector3::up();
    const Vector3 rs = CarWheelFriction::RollingDirection(Quaternion::identity(), n, 0);
    EXPECT_NEAR(Vector3::Dot(rs, n), 0, 1e-5f);
}

TEST(CarWheelFrictionTest, SideGripAndBrakeOpposeTheirSpeedOnly) {
    WheelSetting::CarWheelFrictionParameter p;  // 5000 N at 10 m/s side, 5000 N at 30 m/s rolling
    const Vector3 l = Vector3::right(), r = Vector3::forward();
    const Vector3 v{2, 0, 3};
    const Vector3 side = CarWheelFriction::SideFrictionForce(v, l, p, 0.5f);
    ExpectNear(side, Vector3(-5000 * 0.2f * 0.5f, 0, 0));
    const Vector3 brake = CarWheelFriction::ForwardBrakeForce(v, r, p, 0.5f);
    ExpectNear(brake, Vector3(0, 0, -5000 * 0.1f * 0.5f));
    // Above the corresponding speed the curve time is clamped to 1.
    ExpectNear(CarWheelFriction::SideFrictionForce({50, 0, 0}, l, p, 1), Vector3(-5000, 0, 0));
    // No sideways or rolling speed: no force, no division by zero.
    EXPECT_EQ(CarWheelFriction::SideFrictionForce({0, 0, 3}, l, p, 1), Vector3::zero());
    EXPECT_EQ(CarWheelFriction::ForwardBrakeForce({2, 0, 0}, r, p, 1), Vector3::zero());
    EXPECT_EQ(CarWheelFriction::ForwardBrakeForce(Vector3::zero(), r, p, 1), Vector3::zero());
}

TEST(CarWheelFrictionTest, BottomOutGuardCutsOnlyTheVelocityIntoTheGround) {
    const Vector3 n = Vector3::up();
    EXPECT_EQ(WheelBottomOutHandle::GuardVelocity({3, -2, 1}, n), Vector3(3, 0, 1));
    EXPECT_EQ(WheelBottomOutHandle::GuardVelocity({3, 2, 1}, n), Vector3(3, 2, 1));  // moving out: kept
    EXPECT_EQ(WheelBottomOutHandle::GuardVelocity({3, 0, 1}, n), Vector3(3, 0, 1));
}

}  // namespace
}  // namespace hitch
