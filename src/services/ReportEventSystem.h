#pragma once
#include <cstdint>
#include <string>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "runtime/SystemBase.h"
#include "services/EventWriter.h"

namespace hitch {

/// Reports the game's analytics events to both analytics SDKs, which it starts when attached.
class ReportEventSystem final : public SystemBase<ReportEventSystem> {
public:
    /// "zuf_pub_progress_res", on the first launch ever only.
    void ReportGameLaunch();
    void ReportLoginLoadingTime(int64_t loadMilliSeconds);
    void ReportLevelLoadingTime(int32_t loadSeconds);
    /// Seconds as the events report them: to the nearest whole second, half to even, as every
    /// rounding in the game (Mathf::RoundToInt).
    static int32_t WholeSeconds(double seconds);
    void ReportGameStart();
    /// `result` is "victory" or "fail"; `levelLength` in whole seconds. A fail names its
    /// reason ("crash", "fell_off", …) in a last parameter, "fail_reason".
    void ReportLevelResult(int32_t fps, int32_t levelLength, platform::Vector3 carPosition,
                           const std::string& result, const std::string& failReason = {});
    void ReportLevelFinish(const std::string& evaluationState, int32_t rewardCoin);
    /// `holdTime` in seconds.
    void ReportOperateAction(int32_t actionTimes, platform::Vector2 screenPosition, float holdTime);
    void ReportCarHit(platform::Vector3 carPosition);

    const EventWriter& Writer() const { return eventWriter_; }

protected:
    void OnSystemAttached() override;

private:
    friend class SystemBase<ReportEventSystem>;
    ReportEventSystem() = default;
    void AddPosition(platform::Vector3 position);

    EventWriter eventWriter_;
};

}  // namespace hitch
