/*
 * Adds up frame times on two clocks while the watch runs.
 */
#include "flow/LevelTimerSystem.h"

namespace hitch {

void LevelTimerSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    SystemBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!timerRunning) return;
    racingSeconds += elapseSeconds;
    realRacingSeconds += realElapseSeconds;
}

void LevelTimerSystem::StartWatch() {
    timerRunning = true;
    racingSeconds = 0;
    realRacingSeconds = 0;
}

void LevelTimerSystem::StopWatch(float& elapseSeconds, float& realElapseSeconds) {
    // The counters keep their values after the stop, so they can still be read until StartWatch
    // clears them.
    timerRunning = false;
    elapseSeconds = racingSeconds;
    realElapseSeconds = realRacingSeconds;
}

}  // namespace hitch
