/*
 * Checks the wheels, friction pin, bottom-out guard, steering angles and wheel models of a coupled
 * truck and trailer, both on flat ground and in the air. Some tests step the wheel controllers by
 * hand and call one component's OnFixedUpdate, which isolates a single step; others run whole
 * frames through Drive or Frames. When a test teleports a body, it steps the wheels next, so that
 * components reading ground contact see the new place and not the parked one.
 */
#include <gtest/gtest.h>

#include "VehicleTestSupport.h"
#include "vehicle/CarEngine.h"

namespace hitch::test {
namespace {

using platform::Quaternion;
using platform::Vector3;

// Step length for the hand-run steps; it also turns frame counts into seconds, so 10 frames are
// 1/6 s.
constexpr float kDt = 1.0f / 60.0f;

/// The rig parked on flat ground, play started (hold-in-place components gone).
class VehicleWheelTest : public VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        FlatGround();
        SpawnRig(Vector3::zero(), Quaternion::identity(), false);
        // 90 frames are 1.5 s, enough for the rig to settle on its springs and for the friction
        // pin to take hold. Several tests read the pin straight away.
        Frames(90);
    }
    CarWheelFriction* Friction(LightweightMonoBehaviour* owner) {
        return owner->GetComponent<CarWheelFriction>(CarWheelFriction::ClassId());
    }
    // Refreshes ground contact without running a frame, so a body stays where the test has just
    // put it.
    void StepWheels(IWheelCar* car) {
        for (const WheelInfo& w : car->AllWheelInfos()) w.controller->Step(kDt);
    }
    // Signed speed along the trailer's own forward axis: sideways and vertical motion drop out,
    // and rolling backwards is negative.
    float TrailerRollingSpeed() const {
        return Vector3::Dot(trailer->Rigidbody()->Velocity(),
                            trailer->Rigidbody()->Rotation() * Vector3::forward());
    }
};

TEST_F(VehicleWheelTest, AWheelWithNothingBelowIsAirborneAndExtends) {
    WheelController* wheel = truck->AllWheelInfos()[0].controller;
    ASSERT_TRUE(wheel->IsGrounded());
    // Taken while the spring carries load, so the airborne length has something shorter to be
    // compared with.
    const float rest = wheel->Suspension().springLength;
    truck->Rigidbody()->SetPosition({0, 5, 0});
    wheel->Step(kDt);
    EXPECT_FALSE(wheel->IsGrounded());
    EXPECT_EQ(wheel->GroundPoint(), Vector3::zero());
    EXPECT_EQ(wheel->GroundNormal(), Vector3::zero());
    EXPECT_EQ(wheel->CurrentSuspensionForce(), Vector3::zero());
    EXPECT_GT(wheel->Suspension().springLength, rest);
    // A third of the batch is cast (9 of 25), each a diameter of the wheel.
    int cast = 0;
    // The batch keeps its full size, and entries that are not cast carry a distance of zero. 25 /
    // 3 rounded up gives the 9 counted here.
    for (const auto& c : wheel->RaycastCommands()) {
        if (c.distance <= 0) continue;
        ++cast;
        EXPECT_NEAR(c.distance, 2 * wheel->Wheel().Radius(), 1e-5f);
        EXPECT_EQ(c.layerMask, VehicleLayers::kWheelRayMask);
    }
    EXPECT_EQ(cast, 9);
    EXPECT_EQ(static_cast<int>(wheel->RaycastCommands().size()), 25);
}

TEST_F(VehicleWheelTest, OneOrTwoRaysCastOneDiameterAlongTheWheelsForward) {
    // Both counts round up to a single cast ray: 1/3 and 2/3 each become 1.
    for (int count : {1, 2}) {
        WheelController* wheel = truck->AllWheelInfos()[2].controller;
        wheel->Wheel().raycastCount = count;
        // The count changes after the wheel was set up, so the wheel is initialized again before
        // it steps.
        wheel->Initialize();
        wheel->Step(kDt);
        ASSERT_GE(wheel->RaycastCommands().size(), 1u);
        EXPECT_EQ(wheel->RaycastCommands()[0].direction, truck->Rigidbody()->Rotation() * Vector3::forward());
        // With a count of 2, a second entry may be in the batch, but it must stay uncast.
        for (size_t i = 1; i < wheel->RaycastCommands().size(); ++i)
            EXPECT_EQ(wheel->RaycastCommands()[i].distance, 0);
    }
}

TEST_F(VehicleWheelTest, PinningAtTheLimitHoldsThePositionUntilTheLimitIsExceeded) {
    CarWheelFriction* friction = Friction(truck);
    platform::Rigidbody* body = truck->Rigidbody();
    const float limit = truck->WheelSetting()->WheelFrictionParameter().FixedPositionMaxSpeed();
    ASSERT_TRUE(friction->FixedPosition().has_value());
    const Vector3 held = *friction->FixedPosition();
    // The limit is inclusive: a speed exactly on it is still pinned, while 1% more, below, drops
    // the pin.
    body->SetVelocity({limit, 0, 0});
    // Called directly with no physics step in between, so position and velocity can be compared
    // exactly.
    friction->OnFixedUpdate(kDt, kDt);
    EXPECT_EQ(body->Velocity(), Vector3::zero());
    EXPECT_EQ(body->Position(), held);
    body->SetVelocity({limit * 1.01f, 0, 0});
    friction->OnFixedUpdate(kDt, kDt);
    EXPECT_FALSE(friction->FixedPosition().has_value());
    // The next pinned step stores the position it finds.
    body->SetPosition(held + Vector3(0.2f, 0, 0));
    // The body now rests 0.2 m from the old pin. Had the old value survived the release, this step
    // would pull it back to `held`.
    body->SetVelocity(Vector3::zero());
    friction->OnFixedUpdate(kDt, kDt);
    ASSERT_TRUE(friction->FixedPosition().has_value());
    EXPECT_EQ(*friction->FixedPosition(), held + Vector3(0.2f, 0, 0));
}

TEST_F(VehicleWheelTest, WithNoWheelGroundedThePinKeepsItsValue) {
    CarWheelFriction* friction = Friction(truck);
    ASSERT_TRUE(friction->FixedPosition().has_value());
    const Vector3 held = *friction->FixedPosition();
    truck->Rigidbody()->SetPosition({0, 8, 0});
    // The fall separates the outcomes: pinning would zero this velocity, and a release would empty
    // the stored position.
    truck->Rigidbody()->SetVelocity({0, -3, 0});
    StepWheels(truck);
    friction->OnFixedUpdate(kDt, kDt);
    ASSERT_TRUE(friction->FixedPosition().has_value());
    EXPECT_EQ(*friction->FixedPosition(), held);
    EXPECT_EQ(truck->Rigidbody()->Velocity(), Vector3(0, -3, 0));  // neither pinned nor released
}

TEST_F(VehicleWheelTest, TheTrailerRollsFreelyOnlyWhileTheTrucksEngineWorks) {
    truck->AddComponent(MakeLightweightComponent<CarEngine>());
    // Uncoupled, so the truck can neither pull nor hold the trailer; the 6 m sideways shift below
    // keeps the two bodies apart.
    trailer->Joint()->SetConnectedBody(nullptr);  // rolls on its own
    trailer->Rigidbody()->SetPosition(trailer->Rigidbody()->Position() + Vector3(6, 0, 0));
    const Vector3 forward = trailer->Rigidbody()->Rotation() * Vector3::forward();
    trailer->Rigidbody()->SetVelocity(forward * 3.0f);
    Drive(CarControlType::Drive, 0, 30);
    // From 3 m/s, staying above 2.7 means losing less than a tenth in 30 frames, or half a second.
    // Under the brake, the same time must take it below 1.
    EXPECT_GT(TrailerRollingSpeed(), 2.7f);  // no rolling brake while the engine works
    Drive(CarControlType::Brake, 0, 30);
    EXPECT_LT(TrailerRollingSpeed(), 1.0f);  // the brake acts as soon as it stops
}

TEST_F(VehicleWheelTest, ABottomedOutSpringStopsOnlyTheMotionIntoTheGround) {
    platform::Rigidbody* body = truck->Rigidbody();
    auto* guard = truck->GetComponent<WheelBottomOutHandle>(WheelBottomOutHandle::ClassId());
    body->SetPosition(body->Position() + Vector3(0, -0.3f, 0));  // deeper than any spring
    StepWheels(truck);
    // One bottomed-out wheel is enough for the guard to have something to act on.
    bool bottomedOut = false;
    for (const WheelInfo& w : truck->AllWheelInfos()) bottomedOut |= w.controller->IsBottomOut();
    ASSERT_TRUE(bottomedOut);
    // Motion on all three axes shows that just the part into the flat ground goes: (1, -3, 0.5)
    // becomes (1, 0, 0.5).
    body->SetVelocity({1, -3, 0.5f});
    guard->OnFixedUpdate(kDt, kDt);
    EXPECT_NEAR(body->Velocity().y, 0, 1e-4f);
    EXPECT_NEAR(body->Velocity().x, 1, 1e-4f);
    EXPECT_NEAR(body->Velocity().z, 0.5f, 1e-4f);
    body->SetVelocity({1, 3, 0});  // already coming out: kept
    guard->OnFixedUpdate(kDt, kDt);
    EXPECT_EQ(body->Velocity(), Vector3(1, 3, 0));
}

TEST_F(VehicleWheelTest, HardLandingsNeverSinkIntoTheRoadOrSplitTheHitch) {
    // Both bodies rise by the same 3 m, so the hitch is not stretched before the fall begins.
    truck->Rigidbody()->SetPosition(truck->Rigidbody()->Position() + Vector3(0, 3, 0));
    trailer->Rigidbody()->SetPosition(trailer->Rigidbody()->Position() + Vector3(0, 3, 0));
    StepWheels(truck);  // the wheels find no ground up there, so the parked pin lets go
    StepWheels(trailer);
    float lowest = 1, worstGap = 0;
    // A free fall of 3 m takes about 0.8 s under earth gravity, so 120 frames, or 2 s, cover the
    // landing and the rebound. Both extremes are sampled every frame because a dip or a split may
    // be brief.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // The origin may go below the road: at -0.45, an underside 0.6 m above it still clears the
        // road by 0.15 m.
        lowest = std::min(lowest, truck->Rigidbody()->Position().y);
        worstGap = std::max(
            worstGap, (truck->JointAnchor()->Position() - trailer->JointAnchor()->Position()).magnitude());
    }
    // The chassis stays above the road (its underside is about 0.6 m over the origin).
    EXPECT_GT(lowest, -0.45f);
    EXPECT_LT(worstGap, 0.02f);
}

TEST_F(VehicleWheelTest, WheelModelsSpinWithTheGroundAndAirborneOnlyWhenDriven) {
    truck->AddComponent(MakeLightweightComponent<CarEngine>());
    // Copies the angles out, so a snapshot keeps its values while the wheels turn on. Index i
    // means the same wheel in each snapshot of one owner.
    auto angles = [](LightweightMonoBehaviour* owner) {
        std::vector<float> out;
        for (const auto& r : owner->GetComponent<CarWheelRotate>(CarWheelRotate::ClassId())->Rotators())
            out.push_back(r.RotateAngle());
        return out;
    };
    auto before = angles(truck);
    Drive(CarControlType::Drive, 0, 60);
    auto after = angles(truck);
    // The checks compare plain differences, so they count on angles that keep adding up and do not
    // wrap at 360 degrees.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_GT(after[i], before[i] + 30) << i;
    // Two seconds of braking end the forward roll, and `before` is taken again afterwards, so the
    // reverse check measures backward turning alone.
    Drive(CarControlType::Brake, 0, 120);
    before = angles(truck);
    Drive(CarControlType::Reverse, 0, 60);
    after = angles(truck);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_LT(after[i], before[i] - 30) << i;  // backwards

    // Airborne: the truck's wheels spin forward at the set rate while the engine works (even in
    // reverse); the trailer's, without an engine, stay still.
    Drive(CarControlType::Brake, 0, 120);
    // High enough to stay airborne: the 13 frames driven below drop the truck only about a quarter
    // of a metre.
    truck->Rigidbody()->SetPosition(truck->Rigidbody()->Position() + Vector3(0, 30, 0));
    trailer->Rigidbody()->SetPosition(trailer->Rigidbody()->Position() + Vector3(0, 30, 0));
    StepWheels(truck);  // no ground up there: the parked pin lets go
    StepWheels(trailer);
    // A few frames first, so that both snapshots fall within the airborne state.
    Drive(CarControlType::Reverse, 0, 3);
    before = angles(truck);
    const auto trailerBefore = angles(trailer);
    Drive(CarControlType::Reverse, 0, 10);
    after = angles(truck);
    const auto trailerAfter = angles(trailer);
    const float rate = truck->WheelSetting()->WheelParameters().MAXWheelRotateSpeed();
    // The rate is in degrees per second, so 10 frames add a sixth of it: a rate of 360 would give
    // 60 degrees.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i] - before[i], rate * 10 * kDt, 1e-2f) << i;
    EXPECT_EQ(trailerAfter, trailerBefore);
}

TEST_F(VehicleWheelTest, WithoutAFrontLeftWheelTheSteeringAnglesStayPut) {
    auto* calculator =
        truck->GetComponent<CarSteerWheelAngleCalculator>(CarSteerWheelAngleCalculator::ClassId());
    Drive(CarControlType::Brake, 0.5f, 3);
    const float left = calculator->FrontLeftSteerAngle(), right = calculator->FrontRightSteerAngle();
    EXPECT_GT(left, 0);
    // Retypes the wheel in place through the entity's own list, leaving no FrontLeft wheel to
    // steer by.
    for (WheelInfo& w : truck->allWheelInfos)
        if (w.type == WheelType::FrontLeft) w.type = WheelType::NormalFixed;
    // Full steering to the other side would change both angles if they were still being worked
    // out, so unchanged values show that they are not.
    Drive(CarControlType::Brake, -1.0f, 3);
    EXPECT_EQ(calculator->FrontLeftSteerAngle(), left);
    EXPECT_EQ(calculator->FrontRightSteerAngle(), right);
}

}  // namespace
}  // namespace hitch::test

namespace hitch::test {
namespace {

TEST_F(VehicleWheelTest, WheelModelsRideOnTheirSpringsAndSteer) {
    truck->AddComponent(MakeLightweightComponent<CarEngine>());
    Drive(CarControlType::Drive, 0.8f, 40);
    auto* calculator =
        truck->GetComponent<CarSteerWheelAngleCalculator>(CarSteerWheelAngleCalculator::ClassId());
    // Rotator i is taken to belong to wheel i of AllWheelInfos; the rotation check below depends
    // on the two lists sharing that order.
    const auto& rotators = truck->GetComponent<CarWheelRotate>(CarWheelRotate::ClassId())->Rotators();
    for (size_t i = 0; i < truck->AllWheelInfos().size(); ++i) {
        const WheelInfo& w = truck->AllWheelInfos()[i];
        // At the spring's end, as of the last late pass.
        const Vector3 expected =
            w.controller->GetTransform()->TransformPoint({0, -w.controller->Suspension().springLength, 0});
        EXPECT_LT((w.view->Position() - expected).magnitude(), 1e-4f) << i;
        // Stays zero for wheels that do not steer, whose expected rotation is then spin alone.
        float steer = 0;
        if (w.type == WheelType::FrontLeft) steer = calculator->FrontLeftSteerAngle();
        if (w.type == WheelType::FrontRight) steer = calculator->FrontRightSteerAngle();
        // The right-hand factor applies first: the wheel spins about its own axle, then the
        // spinning wheel is steered about the vertical. The other way round, the spin would tip
        // the steered axle.
        const Quaternion expectedRotation =
            Quaternion::AngleAxis(steer, Vector3::up()) *
            Quaternion::AngleAxis(rotators[i].RotateAngle(), Vector3::right());
        EXPECT_EQ(w.view->LocalRotation(), expectedRotation) << i;
        // Without this the rotation check could pass with no steering at all, since zero would
        // match zero.
        if (w.type != WheelType::NormalFixed) {
            EXPECT_GT(steer, 5.0f) << i;
        }
    }
}

}  // namespace
}  // namespace hitch::test
