/*
 * Pins down the arithmetic behind camera smoothing: the damper's decay and its special time steps,
 * and the blend curves' end points, direction and cut rule.
 */
#include <gtest/gtest.h>

#include "platform/vcam/BlendDefinition.h"
#include "platform/vcam/Damper.h"

namespace damper_test {

using namespace hitch::platform;

TEST(DamperTest, LeavesOnePercentAfterTheDampTimeAtAnyStepSize) {
    for (int steps : {1, 3, 10, 60, 1000}) {
        float remaining = 10;
        // Damp returns how much of the remaining distance to cover in this step, so the rest is
        // carried on. However half a second is divided, 10 must shrink to 0.1.
        for (int i = 0; i < steps; ++i) remaining -= Damper::Damp(remaining, 0.5f, 0.5f / steps);
        EXPECT_NEAR(remaining, 0.1f, 1e-4f) << steps;
    }
    EXPECT_EQ(Damper::Damp(4, 0, 0.1f), 4);  // no damping
    EXPECT_EQ(Damper::Damp(4, 1, -1), 4);    // no previous frame
    EXPECT_EQ(Damper::Damp(4, 1, 0), 0);     // no time
    EXPECT_EQ(Damper::Damp(Vector3(1, 2, 3), Vector3(0, 0, 0), 0.1f), Vector3(1, 2, 3));
}

TEST(BlendDefinitionTest, CurvesRunFromZeroToOneAndRise) {
    for (int s = 1; s <= 6; ++s) {
        BlendDefinition b{static_cast<BlendStyle>(s), 1};
        EXPECT_FLOAT_EQ(b.Evaluate(0), 0) << s;
        EXPECT_FLOAT_EQ(b.Evaluate(1), 1) << s;
        // Time past the duration holds at the end value instead of overshooting.
        EXPECT_FLOAT_EQ(b.Evaluate(2), 1) << s;
        for (int i = 1; i <= 20; ++i) EXPECT_GE(b.Evaluate(i / 20.0f), b.Evaluate((i - 1) / 20.0f)) << s;
        EXPECT_FALSE(b.IsCut());
    }
    EXPECT_FLOAT_EQ((BlendDefinition{BlendStyle::EaseInOut, 1}).Evaluate(0.5f), 0.5f);
    EXPECT_LT((BlendDefinition{BlendStyle::EaseIn, 1}).Evaluate(0.5f), 0.5f);
    EXPECT_GT((BlendDefinition{BlendStyle::EaseOut, 1}).Evaluate(0.5f), 0.5f);
    // Either the Cut style or a zero duration is enough to make a cut.
    EXPECT_TRUE((BlendDefinition{BlendStyle::Cut, 1}).IsCut());
    EXPECT_TRUE((BlendDefinition{BlendStyle::Linear, 0}).IsCut());
}

}  // namespace damper_test
