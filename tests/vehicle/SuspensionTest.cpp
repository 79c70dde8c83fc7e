/*
 * Checks one suspension spring in isolation by calling Step with hand-picked penetration and skin
 * values, with no physics world. Each test builds a fresh Suspension, sometimes overwrites its
 * lengths, steps it and compares length, forces and flags with worked figures. Grounded steps take
 * the length from the contact, while airborne steps move it by a recoil speed that carries over
 * between calls.
 */
#include <gtest/gtest.h>

#include "vehicle/Suspension.h"

namespace hitch {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A null setting is replaced by a default one. Reset stays after the assignment, and the tests
// that set no length themselves count on it leaving the spring at 0.5 m.
Suspension MakeSuspension(std::shared_ptr<WheelSuspensionSetting> setting = nullptr) {
    Suspension s;
    s.suspensionSetting = setting ? setting : std::make_shared<WheelSuspensionSetting>();
    s.Reset();
    return s;
}

TEST(SuspensionTest, StartsFullyExtended) {
    Suspension s = MakeSuspension();
    EXPECT_FLOAT_EQ(s.springLength, 0.5f);
    EXPECT_FLOAT_EQ(s.prevSpringLength, 0.5f);
}

TEST(SuspensionTest, GroundedSpringAndBumpDamper) {
    Suspension s = MakeSuspension();
    // 0.1 m into the wheel: L = 0.5 - 0.1 + 0.01 = 0.41, compression 0.18.
    const float force = s.Step(true, 0.1f, 0.01f, kDt);
    EXPECT_NEAR(s.springLength, 0.41f, 1e-6f);
    EXPECT_NEAR(s.springCompressionPercent, 0.18f, 1e-6f);
    EXPECT_NEAR(s.springCurrentForce, 5000 * 0.18f, 1e-2f);
    EXPECT_NEAR(s.damperCurrentForce, 4200 * (0.09f / 0.5f), 1e-2f);  // shortening: bump
    EXPECT_NEAR(force, s.springCurrentForce + s.damperCurrentForce, 1e-2f);
    EXPECT_NEAR(s.springVelocity, -0.09f / kDt, 1e-3f);
    EXPECT_FLOAT_EQ(s.prevSpringLength, s.springLength);
    EXPECT_FALSE(s.springBottomOut);
    EXPECT_FALSE(s.springOverExtended);
}

TEST(SuspensionTest, ReboundDamperIsNegativeAndTotalNeverPulls) {
    Suspension s = MakeSuspension();
    // Both lengths are set together so that the step starts from a spring at rest at 0.1 m.
    s.springLength = s.prevSpringLength = 0.1f;
    // Ground falls away by a lot: the spring lengthens by 0.3 m in one step.
    const float force = s.Step(true, 0.0f, 0.3f, kDt);
    EXPECT_NEAR(s.springLength, 0.4f, 1e-6f);
    EXPECT_NEAR(s.damperCurrentForce, -4400 * (0.3f / 0.5f), 1e-2f);
    EXPECT_FLOAT_EQ(force, 0.0f);  // spring 1000 N minus damper 2640 N is clamped to 0
}

TEST(SuspensionTest, ZeroPenetrationGrowsBySkinLength) {
    Suspension s = MakeSuspension();
    s.springLength = s.prevSpringLength = 0.3f;
    // Five steps end at 0.35 m, well short of the 0.5 m limit, so the clamp cannot hide a wrong
    // growth rate.
    for (int i = 1; i <= 5; ++i) {
        s.Step(true, 0.0f, 0.01f, kDt);
        EXPECT_NEAR(s.springLength, 0.3f + 0.01f * i, 1e-5f);
    }
}

TEST(SuspensionTest, UnchangedLengthUsesBumpCurveAtZero) {
    auto setting = std::make_shared<WheelSuspensionSetting>();
    // The curve starts at 0.5 instead of 0, so a zero length change still gives a force, and its
    // positive sign shows that the bump side was chosen.
    setting->damperBumpForceCurve = platform::AnimationCurve::Linear(0, 0.5f, 1, 1);
    Suspension s = MakeSuspension(setting);
    s.springLength = s.prevSpringLength = 0.25f;
    s.Step(true, 0.01f, 0.01f, kDt);  // penetration equals skin: L stays
    EXPECT_FLOAT_EQ(s.springLength, 0.25f);
    EXPECT_NEAR(s.damperCurrentForce, 4200 * 0.5f, 1e-2f);
}

TEST(SuspensionTest, BottomOutClampsAndFlagSurvivesAirborneSteps) {
    Suspension s = MakeSuspension();
    // 0.5 - 0.8 + 0.01 = -0.29, which is clamped to 0 and raises the flag.
    s.Step(true, 0.8f, 0.01f, kDt);
    EXPECT_FLOAT_EQ(s.springLength, 0.0f);
    EXPECT_TRUE(s.springBottomOut);
    EXPECT_FLOAT_EQ(s.springCompressionPercent, 1.0f);
    s.Step(false, 0, 0.01f, kDt);
    EXPECT_TRUE(s.springBottomOut);
    // Only a grounded step clears the flag: the airborne step has already lengthened the spring a
    // little, and the skin adds 0.01 m.
    s.Step(true, 0.0f, 0.01f, kDt);
    EXPECT_FALSE(s.springBottomOut);
}

TEST(SuspensionTest, OverExtensionClampsToMaxLength) {
    Suspension s = MakeSuspension();
    // 0.5 - 0 + 0.01 = 0.51, cut back to 0.5 with the flag raised.
    s.Step(true, 0.0f, 0.01f, kDt);
    EXPECT_FLOAT_EQ(s.springLength, 0.5f);
    EXPECT_TRUE(s.springOverExtended);
}

TEST(SuspensionTest, AirborneRecoilExtendsWithoutSpringForce) {
    Suspension s = MakeSuspension();
    s.springLength = s.prevSpringLength = 0.1f;
    const float force = s.Step(false, 0, 0.01f, kDt);
    // recoil = (0.5 - 0.1) / 0.5 * 1 = 0.8 m/s; L = 0.1 + 0.8/60; then damped by |ΔL| * 5.
    const float dl = 0.8f * kDt;
    EXPECT_NEAR(s.springLength, 0.1f + dl, 1e-6f);
    EXPECT_NEAR(s.recoilSpeed, 0.8f - dl * 5, 1e-5f);
    EXPECT_FLOAT_EQ(s.springCurrentForce, 0.0f);
    EXPECT_FLOAT_EQ(force, 0.0f);  // extending: rebound damper only, clamped to 0
    // Left airborne it swings toward full length, and may pass it (no clamp while airborne).
    float longest = 0;
    for (int i = 0; i < 600; ++i) {
        s.Step(false, 0, 0.01f, kDt);
        longest = std::max(longest, s.springLength);
    }
    EXPECT_GT(longest, 0.45f);
    EXPECT_NEAR(s.springLength, 0.5f, 0.05f);
}

TEST(SuspensionTest, RecoilDampNeverCrossesZero) {
    auto setting = std::make_shared<WheelSuspensionSetting>();
    setting->recoilDamp = 1e6f;
    Suspension s = MakeSuspension(setting);
    s.springLength = s.prevSpringLength = 0.2f;
    // Recoil starts at (0.5 - 0.2) / 0.5 = 0.6 m/s and moves the spring 0.01 m. The damping of
    // 0.01 * 1e6 = 10000 far exceeds that speed, so it must stop at 0 and not reverse it.
    s.Step(false, 0, 0.01f, kDt);
    EXPECT_FLOAT_EQ(s.recoilSpeed, 0.0f);
}

}  // namespace
}  // namespace hitch
