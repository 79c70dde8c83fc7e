/*
 * Pins down scalar helpers: rounding, approximate comparison, wrapping, angle arithmetic and
 * damped motion. Most checks are tables or single calls with exact expected values, chosen at
 * ties, wrap points and limits. SmoothDamp differs in carrying state, since the caller's velocity
 * is read and updated by each call and must be kept between steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"

namespace hitch::platform {
namespace {

TEST(MathfTest, RoundHalvesToEven) {
    struct Case {
        float in;
        float out;
    };
    // Adding 0.5 and taking the floor would fail here: 0.49999997f + 0.5f rounds to 1.0f in float
    // arithmetic, yet the nearest integer is 0.
    const Case cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},  {2.5f, 2.0f},  {3.5f, 4.0f},        {-1.5f, -2.0f},
                          {-2.5f, -2.0f}, {2.51f, 3.0f}, {2.49f, 2.0f}, {0.49999997f, 0.0f}, {-3.7f, -4.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
        EXPECT_EQ(Mathf::Round(static_cast<double>(c.in)), static_cast<double>(c.out)) << c.in;
    }
    EXPECT_EQ(Mathf::Round(-0.5f), 0.0f);
    // Negative zero equals zero under EXPECT_EQ, so the kept sign needs its own check.
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));
    // Converting an out-of-range float or NaN to int is undefined in C++, so these inputs need
    // defined results: the largest int and 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
}

TEST(MathfTest, RoundToDecimalsUsesTheStoredValue) {
    struct Case {
        double in;
        int decimals;
        double out;
    };
    const Case cases[] = {
        {0.125, 2, 0.12},  // exact half: to even
        {0.135, 2, 0.14},  // stored just above the half
        {1.005, 2, 1.0},   // stored just below the half
        {2.675, 2, 2.67},  // stored just below the half
        {1.25, 1, 1.2},   {-1.25, 1, -1.2}, {1.35, 1, 1.4},    {123.456, 1, 123.5},
        {2.5, 0, 2.0},    {0.1, 20, 0.1},   {-0.004, 2, -0.0}, {1e300, 3, 1e300},
    };
    // Results are compared exactly, so the rounded value must be the very double that the decimal
    // literal denotes.
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::Round(c.in, c.decimals), c.out) << c.in << " @" << c.decimals;
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.004, 2)));
}

TEST(MathfTest, Approximately) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the operands: a gap of 0.5 passes at a million, while 0.00001 is
    // too much at 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfTest, RepeatPingPongAndAngles) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(5.5f, 2.0f), 1.5f);
    // Unlike fmod, which keeps the sign of the input, the result is wrapped into 0 to 2: -0.5 + 2
    // = 1.5.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(4.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2.0f), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    // A full cycle is twice the length, so 5 is 1 past the cycle of 4.
    EXPECT_FLOAT_EQ(Mathf::PingPong(5.0f, 2.0f), 1.0f);

    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    // A half turn is ambiguous in direction and is reported as +180 from either side.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, -180), 180);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(-720, 30), 30);
    // The result is not wrapped back: 350 plus half of the 20 degree difference is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 2.0f), -10);  // t clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // Once the step covers the remaining 20 degrees the target is returned as given, 10 rather
    // than 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);

    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(10, 0, 3), 7);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 20), 10);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10);
}

TEST(MathfTest, SmoothDampStepMatchesTheSpringFormula) {
    // omega = 2, x = 0.2, exp = 1 / (1 + 0.2 + 0.0192 + 0.00188) = 0.818947
    float velocity = 0;
    // The step term is (0 + 2 * -1) * 0.1 = -0.2, so the output is 1 - 1.2 * 0.818947 = 0.017264
    // and the velocity is 0.4 * 0.818947 = 0.327579.
    float out = Mathf::SmoothDamp(0, 1, velocity, 1.0f, Mathf::Infinity, 0.1f);
    EXPECT_NEAR(out, 0.017264f, 1e-5f);
    EXPECT_NEAR(velocity, 0.327579f, 1e-5f);
}

TEST(MathfTest, SmoothDampSettlesWithoutOvershootAndRespectsMaxSpeed) {
    float current = 0, velocity = 0;
    for (int i = 0; i < 300; ++i) {
        float next = Mathf::SmoothDamp(current, 10, velocity, 0.3f, Mathf::Infinity, 0.02f);
        // Each step may only move up towards 10, so both a reversal and an overshoot stop the test
        // at once.
        ASSERT_GE(next, current);
        ASSERT_LE(next, 10.0f);
        current = next;
    }
    EXPECT_NEAR(current, 10.0f, 1e-3f);

    current = 0, velocity = 0;
    for (int i = 0; i < 50; ++i) current = Mathf::SmoothDamp(current, 100, velocity, 0.1f, 2.0f, 0.02f);
    EXPECT_LE(current, 2.0f + 1e-3f);  // one second at 2 units per second at most

    velocity = 1.5f;
    // A zero time step must change neither position nor velocity; a velocity derived by dividing
    // by it would not be finite.
    EXPECT_EQ(Mathf::SmoothDamp(3, 10, velocity, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 1.5f);
}

}  // namespace
}  // namespace hitch::platform
