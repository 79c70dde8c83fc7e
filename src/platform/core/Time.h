#pragma once
#include <cstdint>

namespace hitch::platform {

/// Frame timing, all in seconds. In a headless run every clock here is the simulated one.
class Time {
public:
    /// Scaled frame time (unscaled × timeScale); the fixed step's time inside FixedUpdate.
    static float DeltaTime();
    /// Unscaled frame time, clamped to at most MaximumDeltaTime.
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float FixedUnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    /// Scaled time since start-up, at the start of this frame.
    static float GameTime();
    static float UnscaledTime();
    /// Clock since start-up, read now (the simulated clock in headless runs).
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupAsDouble();
    static int FrameCount();
    static bool InFixedTimeStep();
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;
    static constexpr int MaxFixedStepsPerFrame = 4;
};

/// The state behind Time, advanced by the application loop.
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 1.0f / 60.0f;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    int frameCount = 0;
    bool inFixedStep = false;
    /// Simulated clock (headless) or the real one.
    bool simulated = false;
    double simulatedClock = 0;
    double realStart = 0;

    static TimeState& Get();
    /// Resets to start-up values (tests use it between runs).
    void Reset();
    /// Seconds of the real monotonic clock.
    static double RealClockSeconds();
};

}  // namespace hitch::platform
