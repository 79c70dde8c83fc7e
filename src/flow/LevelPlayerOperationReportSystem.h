#pragma once
#include "platform/framework/EventSubscription.h"
#include "runtime/SystemBase.h"

namespace hitch::platform {
class EventArgs;
}

namespace hitch {

/// Reports every press and release of the steering wheel during one level attempt, with a
/// running count of presses and, on release, how long the wheel was held in real seconds.
/// Created by level loading; removed by level unloading, so every attempt counts from 1.
class LevelPlayerOperationReportSystem final : public SystemBase<LevelPlayerOperationReportSystem> {
public:
    int ActionTimes() const { return actionTimes; }

protected:
    void OnSystemAttached() override;
    void OnSystemDetached() override;

private:
    friend class SystemBase<LevelPlayerOperationReportSystem>;
    LevelPlayerOperationReportSystem() = default;

    void OnHoldDownSteerWheel(void* sender, platform::EventArgs& e);
    void OnLoosenSteerWheel(void* sender, platform::EventArgs& e);

    int actionTimes = 0;      ///< presses so far in this level
    float startHoldTime = 0;  ///< unscaled seconds at the last press
    platform::EventSubscription holdDown;
    platform::EventSubscription loosen;
};

}  // namespace hitch
