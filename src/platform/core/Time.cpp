/*
 * Keeps the process's one TimeState and answers the Time queries from it. The application loop
 * advances the frame fields; these functions read them, and only the two setters and Reset write
 * any. While inFixedStep is set, the delta and game-time queries switch to the fixed step's
 * values, so the same calls work in both kinds of update.
 */
#include "platform/core/Time.h"

#include <chrono>

namespace hitch::platform {

TimeState& TimeState::Get() {
    static TimeState state;
    return state;
}

void TimeState::Reset() {
    // Assigning a fresh TimeState would clear the simulated flag too, so it is carried across.
    const bool sim = simulated;
    *this = TimeState();
    simulated = sim;
    realStart = RealClockSeconds();
}

double TimeState::RealClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {
TimeState& S() {
    return TimeState::Get();
}
}  // namespace

// Inside a fixed step the step is the frame: fixedDeltaTime of game time, and the real time
// it stands for at the current time scale.
float Time::DeltaTime() {
    return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime;
}
float Time::UnscaledDeltaTime() {
    if (!S().inFixedStep) return S().unscaledDeltaTime;
    // At scale 0.5 a step of 1/60 s stands for 1/30 s of real time. At scale 0 the plain step is
    // returned instead of dividing by zero.
    return S().timeScale > 0 ? S().fixedDeltaTime / S().timeScale : S().fixedDeltaTime;
}
float Time::FixedDeltaTime() {
    return S().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0) S().fixedDeltaTime = seconds;
}
float Time::FixedUnscaledDeltaTime() {
    return S().timeScale > 0 ? S().fixedDeltaTime / S().timeScale : S().fixedDeltaTime;
}
float Time::TimeScale() {
    return S().timeScale;
}
void Time::SetTimeScale(float scale) {
    S().timeScale = scale < 0 ? 0 : scale;
}
float Time::GameTime() {
    return static_cast<float>(S().inFixedStep ? S().fixedTime : S().time);
}
float Time::UnscaledTime() {
    return static_cast<float>(S().unscaledTime);
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(RealtimeSinceStartupAsDouble());
}
double Time::RealtimeSinceStartupAsDouble() {
    // A simulated run never reads the machine's clock here, so its times depend only on how
    // simulatedClock is advanced.
    if (S().simulated) return S().simulatedClock;
    return TimeState::RealClockSeconds() - S().realStart;
}
int Time::FrameCount() {
    return S().frameCount;
}
bool Time::InFixedTimeStep() {
    return S().inFixedStep;
}

}  // namespace hitch::platform
