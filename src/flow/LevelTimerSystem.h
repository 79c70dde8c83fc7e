#pragma once
#include "runtime/SystemBase.h"

namespace hitch {

/// Measures one play of a level, from the start of play to its end, on both the game's
/// (scaled) and the real (unscaled) clock. Created at the start of each play; removed by
/// level unloading.
class LevelTimerSystem final : public SystemBase<LevelTimerSystem> {
public:
    bool NeedUpdate() const override { return true; }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    /// Starts the watch from zero.
    void StartWatch();
    /// Stops the watch and gives both counters.
    void StopWatch(float& elapseSeconds, float& realElapseSeconds);

    float RacingSeconds() const { return racingSeconds; }
    float RealRacingSeconds() const { return realRacingSeconds; }
    bool TimerRunning() const { return timerRunning; }

private:
    friend class SystemBase<LevelTimerSystem>;
    LevelTimerSystem() = default;

    float racingSeconds = 0;      ///< scaled seconds since the watch started
    float realRacingSeconds = 0;  ///< unscaled seconds since the watch started
    bool timerRunning = false;
};

}  // namespace hitch
