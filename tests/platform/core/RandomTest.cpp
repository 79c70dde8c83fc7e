/*
 * Draws from seeded generators and checks that values stay within their bounds, that equal seeds
 * give equal sequences, and that seeds derived from two names differ yet repeat after the same
 * InitState.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace random_test {

using namespace hitch::platform;

TEST(RandomTest, RangesKeepTheirBounds) {
    RandomGenerator g(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = g.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);  // the maximum is exclusive for integers
        seen.insert(v);
        float f = g.Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(g.InsideUnitCircle().sqrMagnitude(), 1.0f);
    }
    // 3, 4, 5 and 6 must each turn up within the 2000 draws.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(g.Range(5, 5), 5);
    // A reversed range returns its first argument.
    EXPECT_EQ(g.Range(5, 2), 5);
}

TEST(RandomTest, SeedsRepeatAndDerivedSourcesDiffer) {
    RandomGenerator a(9), b(9);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
    Random::InitState(5);
    const uint64_t s1 = Random::DeriveSeed("noise"), s2 = Random::DeriveSeed("lottery");
    EXPECT_NE(s1, s2);
    Random::InitState(5);
    EXPECT_EQ(Random::DeriveSeed("noise"), s1);
}

}  // namespace random_test
