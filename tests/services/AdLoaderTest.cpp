/*
 * Drives the ad loader's retry schedule by hand with simulated time. A request starts a
 * count-down, updates run it down and start one attempt, and the reported result decides how long
 * the next wait is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "services/AdLoader.h"

namespace ad_loader_test {

using namespace hitch;

namespace {

// Updates in steps of `step` seconds until an attempt starts; returns the time it took.
float SecondsUntilAttempt(AdLoader& loader, const std::vector<int>& attempts, float step = 0.25f) {
    const size_t before = attempts.size();
    float elapsed = 0;
    // The cap of 1000 updates keeps a loader that never starts an attempt from hanging the test;
    // at 0.25 s per step that is 250 s of simulated time.
    for (int i = 0; i < 1000 && attempts.size() == before; ++i) {
        loader.Update(step);
        elapsed += step;
    }
    return elapsed;
}

}  // namespace

TEST(AdLoaderTest, FailuresDoubleTheWaitAndASuccessResetsIt) {
    std::vector<int> attempts;
    AdLoader loader([&](int retries) { attempts.push_back(retries); });
    // The attempt runs on the first update after the count-down ran out: one step late.
    const float step = 0.25f;
    struct Case {
        float wait;
        int retriesSeen;
    };
    // The wait is 2 s doubled once per failure so far: 2, 4, 8, 16.
    const Case schedule[] = {{2, 0}, {4, 1}, {8, 2}, {16, 3}};
    for (const Case& c : schedule) {
        loader.TryLoad();
        EXPECT_TRUE(loader.NeedToLoad());
        EXPECT_FLOAT_EQ(loader.NextLoadCountDown(), c.wait);
        // For a wait of 2 s, eight updates use up the count-down and the ninth starts the attempt,
        // at 2.25 s.
        EXPECT_FLOAT_EQ(SecondsUntilAttempt(loader, attempts, step), c.wait + step);
        EXPECT_EQ(attempts.back(), c.retriesSeen);
        // Starting an attempt clears the request, so a failure alone schedules nothing; the next
        // pass has to call TryLoad again.
        EXPECT_FALSE(loader.NeedToLoad());
        loader.OnLoadFailure();
    }
    EXPECT_EQ(loader.RetryTimes(), 4);

    loader.OnLoadSuccess();
    EXPECT_EQ(loader.RetryTimes(), 0);
    loader.TryLoad();
    EXPECT_FLOAT_EQ(loader.NextLoadCountDown(), 2);
}

TEST(AdLoaderTest, NothingRunsUnlessScheduledAndNoLoadFunctionIsHarmless) {
    std::vector<int> attempts;
    AdLoader loader([&](int retries) { attempts.push_back(retries); });
    for (int i = 0; i < 100; ++i) loader.Update(1);
    EXPECT_TRUE(attempts.empty());

    AdLoader empty(nullptr);
    empty.TryLoad();
    for (int i = 0; i < 3; ++i) empty.Update(1);
    EXPECT_FALSE(empty.NeedToLoad());

    // Doubling without a bound would reach 2 to the power of 201, far beyond the range of a float,
    // so the wait has to stop growing somewhere.
    for (int i = 0; i < 200; ++i) empty.OnLoadFailure();
    empty.TryLoad();
    EXPECT_TRUE(std::isfinite(empty.NextLoadCountDown()));
}

}  // namespace ad_loader_test
