/*
 * Drives the complete truck and trailer through the physics world and checks how they settle,
 * park, accelerate, brake, reverse and turn. A test lays the ground, spawns the rig held in place,
 * releases it, adds an engine if it has to move, and then steps frame by frame while tracking
 * worst values. Rest is judged by the wheel friction holding a fixed position on both bodies, not
 * by low speed alone. Time limits are counted in steps, 60 to the second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleTestSupport.h"
#include "platform/core/Random.h"

namespace hitch::test {
namespace {

using platform::Quaternion;
using platform::Vector3;

// Converts the time limits into loop counts, since the tests advance one frame per iteration.
constexpr int kStepsPerSecond = 60;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class VehicleDriveTest : public VehicleFixture {
protected:
    // Gives an upper bound, not the exact energy: the largest inertia component is applied to the
    // whole spin, so the result does not depend on which body axis it turns about. With inertia
    // (1, 2, 3) and 2 rad/s about x it counts 6 J where the true value is 2 J.
    float KineticEnergy(const platform::Rigidbody* rb) const {
        const Vector3 w = rb->AngularVelocity();
        const Vector3 inertia = rb->InertiaTensor();
        const float iMax = std::max(inertia.x, std::max(inertia.y, inertia.z));
        return 0.5f * rb->Mass() * rb->Velocity().sqrMagnitude() + 0.5f * iMax * w.sqrMagnitude();
    }
    float RigEnergy() const {
        return KineticEnergy(truck->Rigidbody()) + KineticEnergy(trailer->Rigidbody());
    }
    // True while the wheel friction holds a fixed position. The friction component is used without
    // a null check, so call this only once the rig has been spawned.
    bool Pinned(LightweightMonoBehaviour* owner) const {
        return owner->GetComponent<CarWheelFriction>(CarWheelFriction::ClassId())
            ->FixedPosition()
            .has_value();
    }
    // Distance between the two joint anchors, which should coincide. The driving tests allow 2 cm.
    float HitchGap() const {
        return (truck->JointAnchor()->Position() - trailer->JointAnchor()->Position()).magnitude();
    }
    /// Play starts: the hold-in-place components go.
    void Release() {
        truck->RemoveComponent(CarFixedBeforeStart::ClassId());
        trailer->RemoveComponent(TrailerFixedBeforeStart::ClassId());
    }
    // Returns void because the ASSERT macros inside it leave the function with a plain return.
    void SlopeRun(bool heldFirst);
    float Speed() const { return truck->Rigidbody()->Velocity().magnitude(); }
    float ForwardSpeed() const {
        return Vector3::Dot(truck->Rigidbody()->Velocity(),
                            truck->Rigidbody()->Rotation() * Vector3::forward());
    }
    /// Angle between truck and trailer headings about up, degrees.
    float Articulation() const {
        // Both headings are flattened onto the horizontal plane before they are compared, so pitch
        // and roll on the springs do not count as articulation.
        const Vector3 a = truck->Rigidbody()->Rotation() * Vector3::forward();
        const Vector3 b = trailer->Rigidbody()->Rotation() * Vector3::forward();
        return Vector3::SignedAngle(Vector3::ProjectOnPlane(b, Vector3::up()),
                                    Vector3::ProjectOnPlane(a, Vector3::up()), Vector3::up());
    }
};

TEST_F(VehicleDriveTest, SettlesOnFlatGroundWithoutAPushAndStaysStill) {
    FlatGround();
    SpawnRig(Vector3::zero());
    Frames(1);
    // The springs hang fully extended as the wheels touch: nothing pushes the rig up.
    EXPECT_LE(truck->Rigidbody()->Velocity().y, 0.0f);
    EXPECT_LE(trailer->Rigidbody()->Velocity().y, 0.0f);
    EXPECT_LE(truck->Rigidbody()->Position().y, 1e-4f);

    int settledAt = -1;
    // Counts from 1 because one frame has already run. The search goes on for 3 s although 2 s is
    // the limit, so a slow rig fails with its actual step count in the message.
    for (int i = 1; i < 3 * kStepsPerSecond && settledAt < 0; ++i) {
        Frames(1);
        if (std::fabs(truck->Rigidbody()->Velocity().y) < 0.01f &&
            std::fabs(trailer->Rigidbody()->Velocity().y) < 0.01f && Pinned(truck) && Pinned(trailer))
            settledAt = i;
    }
    ASSERT_GE(settledAt, 0);
    EXPECT_LT(settledAt, 2 * kStepsPerSecond) << "settled after " << settledAt << " steps";
    RecordProperty("SettleSteps", settledAt);

    Release();
    // Taken before the first frame after release, so any jolt from letting go counts towards the 5
    // mm limit.
    const Vector3 parked = truck->Rigidbody()->Position();
    // The highest energy in the first second after release becomes the cap for the next ten. A rig
    // that slowly feeds energy into its springs would rise above it.
    float energyCap = 0;
    for (int i = 0; i < kStepsPerSecond; ++i) {
        Frames(1);
        energyCap = std::max(energyCap, RigEnergy());
    }
    float worstVertical = 0;
    float worstEnergy = 0;
    for (int i = 0; i < 10 * kStepsPerSecond; ++i) {
        Frames(1);
        for (platform::Rigidbody* rb : {truck->Rigidbody(), trailer->Rigidbody()}) {
            // NaN has to be caught here, because std::max(worst, NaN) returns worst and the limits
            // below would still pass.
            ASSERT_TRUE(Finite(rb->Position()) && Finite(rb->Velocity()) && Finite(rb->AngularVelocity()));
            worstVertical = std::max(worstVertical, std::fabs(rb->Velocity().y));
        }
        worstEnergy = std::max(worstEnergy, RigEnergy());
    }
    EXPECT_LT(worstVertical, 0.01f);
    EXPECT_LE(worstEnergy, energyCap + 1e-3f);
    EXPECT_LT((truck->Rigidbody()->Position() - parked).magnitude(), 0.005f);
}

/// Parked on a 10° slope, facing uphill with the trailer below. `heldFirst`: released after
/// settling in the hold of the level load; otherwise released as it lands.
void VehicleDriveTest::SlopeRun(bool heldFirst) {
    const Quaternion slope = Quaternion::Euler(-10, 0, 0);  // +z climbs
    FlatGround(400, Vector3::zero(), slope);
    SpawnRig(Vector3::zero(), slope);
    // Without this second the rig is released at its spawn pose and has to find its grip while the
    // springs are still compressing.
    if (heldFirst) Frames(kStepsPerSecond);  // settling while held, as after loading
    Release();
    const Vector3 normal = slope * Vector3::up();
    // Sliding is what counts; sinking onto the springs (along the normal) is not drift.
    const auto along = [normal](Vector3 d) { return Vector3::ProjectOnPlane(d, normal).magnitude(); };
    // Drift is measured from the moment of release, separately for each body, since one could
    // slide while the other holds.
    const Vector3 released = truck->Rigidbody()->Position();
    const Vector3 trailerReleased = trailer->Rigidbody()->Position();
    int pinnedAt = -1;
    for (int i = 0; i < 3 * kStepsPerSecond && pinnedAt < 0; ++i) {
        Frames(1);
        if (Pinned(truck) && Pinned(trailer)) pinnedAt = i;
    }
    ASSERT_GE(pinnedAt, 0);
    EXPECT_LT(pinnedAt, 2 * kStepsPerSecond);
    const float drift = along(truck->Rigidbody()->Position() - released);
    const float trailerDrift = along(trailer->Rigidbody()->Position() - trailerReleased);
    EXPECT_LT(drift, 0.05f);
    EXPECT_LT(trailerDrift, 0.05f);

    // New reference poses at the moment both bodies are pinned. From here the full distance
    // counts, including movement along the normal, and the limit drops from 5 cm to 1 mm.
    const Vector3 pinned = truck->Rigidbody()->Position();
    const Vector3 trailerPinned = trailer->Rigidbody()->Position();
    const Quaternion heading = truck->Rigidbody()->Rotation();
    const Quaternion trailerHeading = trailer->Rigidbody()->Rotation();
    float worstTurn = 0;
    int transitions = 0;
    // Starts as true because the loop above ended with both bodies pinned, so the first loss of
    // grip counts as a transition.
    bool was = true;
    float worst = 0;
    for (int i = 0; i < 60 * kStepsPerSecond; ++i) {
        Frames(1);
        const bool now = Pinned(truck) && Pinned(trailer);
        // Adds one for each change in either direction. Letting go and gripping again gives 2, so
        // even a brief slip fails the zero check.
        transitions += now != was;
        was = now;
        worst = std::max(worst, (truck->Rigidbody()->Position() - pinned).magnitude());
        worst = std::max(worst, (trailer->Rigidbody()->Position() - trailerPinned).magnitude());
        worstTurn = std::max(worstTurn, Quaternion::Angle(heading, truck->Rigidbody()->Rotation()));
        worstTurn = std::max(worstTurn, Quaternion::Angle(trailerHeading, trailer->Rigidbody()->Rotation()));
    }
    EXPECT_LT(worstTurn, 0.1f);
    EXPECT_EQ(transitions, 0);
    EXPECT_LT(worst, 0.001f);
    RecordProperty("SlopePinSteps", pinnedAt);
    RecordProperty("SlopeDriftMicrometres", static_cast<int>(std::max(drift, trailerDrift) * 1e6f));
}

TEST_F(VehicleDriveTest, HoldsStillOnATenDegreeSlopeAfterTheHold) {
    SlopeRun(true);
}

TEST_F(VehicleDriveTest, HoldsStillOnATenDegreeSlopeReleasedAsItLands) {
    SlopeRun(false);
}

TEST_F(VehicleDriveTest, ReachesTopSpeedThenStopsWhenReleased) {
    FlatGround();
    SpawnRig(Vector3::zero());
    Frames(kStepsPerSecond);
    Release();
    truck->AddComponent(MakeLightweightComponent<CarEngine>());
    const float top = truck->CarSetting()->EngineParameter().MAXForwardSpeed();
    int reached = -1;
    // Runs the full 8 s even after 90% is reached, so that the speed check below sees the settled
    // top speed and not a moment during acceleration.
    for (int i = 0; i < 8 * kStepsPerSecond; ++i) {
        Drive(CarControlType::Drive, 0, 1);
        // Keeps only the first step that reaches the mark.
        if (reached < 0 && ForwardSpeed() >= 0.9f * top) reached = i;
        ASSERT_LT(HitchGap(), 0.02f);
    }
    ASSERT_GE(reached, 0);
    EXPECT_LT(reached, 5 * kStepsPerSecond) << "90% of top speed after " << reached << " steps";
    EXPECT_LE(ForwardSpeed(), top * 1.02f);
    // Straight ahead: the rig keeps its lane.
    EXPECT_NEAR(truck->Rigidbody()->Position().x, 0, 0.3f);
    EXPECT_NEAR(Articulation(), 0, 2.0f);

    int stopped = -1;
    for (int i = 0; i < 8 * kStepsPerSecond && stopped < 0; ++i) {
        Drive(CarControlType::Brake, 0, 1);
        // Stopped means that both bodies are pinned again, which is stricter than a speed passing
        // through zero.
        if (Pinned(truck) && Pinned(trailer)) stopped = i;
    }
    ASSERT_GE(stopped, 0);
    EXPECT_LT(stopped, 5 * kStepsPerSecond);
    RecordProperty("TopSpeedSteps", reached);
    RecordProperty("StopSteps", stopped);
    EXPECT_LT(Speed(), 0.05f);
}

TEST_F(VehicleDriveTest, ReverseUsesTheSameCurveAndTopSpeed) {
    FlatGround();
    SpawnRig(Vector3::zero());
    Frames(kStepsPerSecond);
    Release();
    truck->AddComponent(MakeLightweightComponent<CarEngine>());
    Drive(CarControlType::Reverse, 0, 6 * kStepsPerSecond);
    const float top = truck->CarSetting()->EngineParameter().MAXForwardSpeed();
    // Forward speed is negative in reverse, so the two checks form a band: for a top speed of 10
    // m/s it must lie between -10.2 and -8.5.
    EXPECT_LT(ForwardSpeed(), -0.85f * top);
    EXPECT_GE(ForwardSpeed(), -1.02f * top);
    // Far looser than the 2 degrees allowed when driving forward, because a trailer being pushed
    // tends to swing out.
    EXPECT_LT(std::fabs(Articulation()), 30.0f);
}

TEST_F(VehicleDriveTest, TurnsTightlyAtFullLockAndPullsTheTrailerRound) {
    FlatGround();
    SpawnRig(Vector3::zero());
    Frames(kStepsPerSecond);
    Release();
    truck->AddComponent(MakeLightweightComponent<CarEngine>());
    // Parking speed: short pulses of drive at full right lock.
    Vector3 minP{1e9f, 0, 1e9f}, maxP{-1e9f, 0, -1e9f};
    float worstArticulation = 0;
    for (int i = 0; i < 16 * kStepsPerSecond; ++i) {
        // Switches between drive and brake around 2.5 m/s to hold parking speed. The steering
        // stays at full lock in both cases.
        const bool push = ForwardSpeed() < 2.5f;
        Drive(push ? CarControlType::Drive : CarControlType::Brake, 1.0f, 1);
        // The first 4 s are left out so that the pull-away and the entry into the turn do not
        // stretch the measured box.
        if (i > 4 * kStepsPerSecond) {
            const Vector3 p = truck->Rigidbody()->Position();
            minP = Vector3::Min(minP, p);
            maxP = Vector3::Max(maxP, p);
            worstArticulation = std::max(worstArticulation, std::fabs(Articulation()));
        }
        ASSERT_LT(HitchGap(), 0.02f);
    }
    // The longer side of the box around the path equals the diameter once the truck has gone all
    // the way round. Height is ignored.
    const float diameter = std::max(maxP.x - minP.x, maxP.z - minP.z);
    EXPECT_LT(diameter, 16.0f);  // turning circle of the truck's origin
    EXPECT_GT(diameter, 4.0f);
    EXPECT_LT(worstArticulation, 70.0f);  // no jackknife
    RecordProperty("TurnDiameterCm", static_cast<int>(diameter * 100));
    RecordProperty("TurnArticulationDeg", static_cast<int>(worstArticulation));
}

}  // namespace
}  // namespace hitch::test
