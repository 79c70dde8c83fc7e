/*
 * Turns steering wheel press and release events into operation reports, with the press count and
 * start time carried from one handler to the other.
 */
#include "flow/LevelPlayerOperationReportSystem.h"

#include "platform/core/Time.h"
#include "platform/framework/EventService.h"
#include "runtime/events/OnHoldDownSteerWheelEventArgs.h"
#include "runtime/events/OnLoosenSteerWheelEventArgs.h"
#include "services/ReportEventSystem.h"

namespace hitch {

namespace {

using Handler = platform::EventService::Handler;

}  // namespace

void LevelPlayerOperationReportSystem::OnSystemAttached() {
    platform::EventService* events = platform::Events();
    holdDown = events->Listen(OnHoldDownSteerWheelEventArgs::UniqueId(),
                              Handler(this, &LevelPlayerOperationReportSystem::OnHoldDownSteerWheel));
    loosen = events->Listen(OnLoosenSteerWheelEventArgs::UniqueId(),
                            Handler(this, &LevelPlayerOperationReportSystem::OnLoosenSteerWheel));
}

void LevelPlayerOperationReportSystem::OnSystemDetached() {
    holdDown.Reset();
    loosen.Reset();
}

void LevelPlayerOperationReportSystem::OnHoldDownSteerWheel(void* /*sender*/, platform::EventArgs& e) {
    auto* press = dynamic_cast<OnHoldDownSteerWheelEventArgs*>(&e);
    // Arguments of another type leave the count and the start time untouched.
    if (!press) return;
    startHoldTime = platform::Time::UnscaledTime();
    // Counted before reporting, so the first press is sent as 1, and counted even when no report
    // system exists.
    ++actionTimes;
    if (ReportEventSystem* report = ReportEventSystem::Current())
        report->ReportOperateAction(actionTimes, press->ScreenPosition(), 0);
}

void LevelPlayerOperationReportSystem::OnLoosenSteerWheel(void* /*sender*/, platform::EventArgs& /*e*/) {
    // The release repeats the number of its press. A first press at 10.0 and release at 12.5 send
    // count 1 with 0 held, then count 1 with 2.5 held and a zero position.
    const float held = platform::Time::UnscaledTime() - startHoldTime;
    if (ReportEventSystem* report = ReportEventSystem::Current())
        report->ReportOperateAction(actionTimes, {0, 0}, held);
}

}  // namespace hitch
