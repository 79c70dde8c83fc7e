#include "flow/LevelPlayerOperationReportSystem.h"

#include "platform/core/Time.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "runtime/events/OnHoldDownSteerWheelEventArgs.h"
#include "runtime/events/OnLoosenSteerWheelEventArgs.h"
#include "services/ReportEventSystem.h"

namespace hitch {

namespace {

using Handler = platform::EventService::Handler;

platform::EventService* Events() {
    return platform::FrameworkServices::Get<platform::EventService>();
}

void UnsubscribeIfSubscribed(int eventId, const Handler& handler) {
    if (Events()->Check(eventId, handler)) Events()->Unsubscribe(eventId, handler);
}

}  // namespace

void LevelPlayerOperationReportSystem::OnSystemAttached() {
    Events()->Subscribe(OnHoldDownSteerWheelEventArgs::UniqueId(),
                        Handler(this, &LevelPlayerOperationReportSystem::OnHoldDownSteerWheel));
    Events()->Subscribe(OnLoosenSteerWheelEventArgs::UniqueId(),
                        Handler(this, &LevelPlayerOperationReportSystem::OnLoosenSteerWheel));
}

void LevelPlayerOperationReportSystem::OnSystemDetached() {
    UnsubscribeIfSubscribed(OnHoldDownSteerWheelEventArgs::UniqueId(),
                            Handler(this, &LevelPlayerOperationReportSystem::OnHoldDownSteerWheel));
    UnsubscribeIfSubscribed(OnLoosenSteerWheelEventArgs::UniqueId(),
                            Handler(this, &LevelPlayerOperationReportSystem::OnLoosenSteerWheel));
}

void LevelPlayerOperationReportSystem::OnHoldDownSteerWheel(void* /*sender*/, platform::EventArgs& e) {
    auto* press = dynamic_cast<OnHoldDownSteerWheelEventArgs*>(&e);
    if (!press) return;
    startHoldTime = platform::Time::UnscaledTime();
    ++actionTimes;
    if (ReportEventSystem* report = ReportEventSystem::Current())
        report->ReportOperateAction(actionTimes, press->ScreenPosition(), 0);
}

void LevelPlayerOperationReportSystem::OnLoosenSteerWheel(void* /*sender*/, platform::EventArgs& /*e*/) {
    const float held = platform::Time::UnscaledTime() - startHoldTime;
    if (ReportEventSystem* report = ReportEventSystem::Current())
        report->ReportOperateAction(actionTimes, {0, 0}, held);
}

}  // namespace hitch
