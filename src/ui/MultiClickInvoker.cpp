/*
 * Counts clicks by the gap between neighbours: with the defaults, clicks at 0.0 and 0.6 seconds
 * fire the event.
 */
#include "ui/MultiClickInvoker.h"

#include "platform/core/Time.h"

namespace hitch {

using namespace platform;

void MultiClickInvoker::OnEvent(EventTriggerType type, PointerEventData& /*data*/) {
    if (type == EventTriggerType::PointerClick) Click(Time::UnscaledTime());
}

void MultiClickInvoker::Click(float t) {
    if (clickCount == 0) {
        clickCount = 1;
    } else if (t - lastClickTime > validClickInterval) {
        clickCount = 0;  // the sequence lapsed; this click does not count
    } else if (++clickCount == validClickTimes) {
        // Reset before the event, so that a handler calling Click starts a new sequence.
        clickCount = 0;
        onClick.Invoke();
    }
    lastClickTime = t;
}

}  // namespace hitch
