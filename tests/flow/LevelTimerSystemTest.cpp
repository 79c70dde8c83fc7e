/*
 * Checks the level timer's scaled and real clocks through start, slow motion, pause, stop and
 * restart.
 */
#include "flow/LevelTimerSystem.h"
#include "platform/core/Time.h"
#include "runtime/RuntimeTestSupport.h"

namespace level_timer_system_test {

using namespace hitch;
using hitch::platform::Time;

namespace {
class LevelTimerSystemTest : public test::RuntimeFixture {};
// Real seconds that one frame adds, whatever the time scale.
constexpr float kFrame = 1.0f / 60;
}  // namespace

TEST_F(LevelTimerSystemTest, CountsScaledAndUnscaledTimeOnlyWhileRunning) {
    auto* timer = LevelTimerSystem::Create();
    Frames(10);
    EXPECT_EQ(timer->RealRacingSeconds(), 0.0f);  // idle until started

    timer->StartWatch();
    Frames(30);
    Time::SetTimeScale(0.5f);
    Frames(30);
    Time::SetTimeScale(0);  // paused: the game clock stands, the real one runs
    Frames(30);
    Time::SetTimeScale(1);
    EXPECT_TRUE(timer->TimerRunning());
    // Scaled: 30 frames at 1, 30 at 0.5 and 30 at 0 make 45 frames' worth, 0.75 s. The real clock
    // counts all 90, 1.5 s.
    EXPECT_NEAR(timer->RacingSeconds(), 45 * kFrame, 1e-4);
    EXPECT_NEAR(timer->RealRacingSeconds(), 90 * kFrame, 1e-4);

    // Starting at -1, which no running time can be, shows that StopWatch really wrote both
    // outputs.
    float scaled = -1, real = -1;
    timer->StopWatch(scaled, real);
    EXPECT_FALSE(timer->TimerRunning());
    EXPECT_NEAR(scaled, 45 * kFrame, 1e-4);
    EXPECT_NEAR(real, 90 * kFrame, 1e-4);
    Frames(20);
    EXPECT_NEAR(timer->RealRacingSeconds(), 90 * kFrame, 1e-4);  // stopped: kept, not counted

    timer->StartWatch();  // a new play starts from zero
    EXPECT_EQ(timer->RacingSeconds(), 0.0f);
    EXPECT_EQ(timer->RealRacingSeconds(), 0.0f);
    Frames(6);
    EXPECT_NEAR(timer->RealRacingSeconds(), 6 * kFrame, 1e-5);
}

}  // namespace level_timer_system_test
