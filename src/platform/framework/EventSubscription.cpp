/*
 * Hands a subscription from one handle to another and ends it; an empty service_ marks a handle
 * with nothing to undo.
 */
#include "platform/framework/EventSubscription.h"

#include "platform/framework/EventService.h"

namespace hitch::platform {

EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : service_(std::move(other.service_)), id_(other.id_), handler_(std::move(other.handler_)) {
    other.service_.reset();
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
    if (this == &other) return *this;
    // The old subscription must end while id_ and handler_ still name it.
    Reset();
    service_ = std::move(other.service_);
    other.service_.reset();
    id_ = other.id_;
    handler_ = std::move(other.handler_);
    return *this;
}

void EventSubscription::Reset() {
    // The lock fails once the service is gone; it keeps just the pointer cell alive, not the
    // service.
    if (std::shared_ptr<EventService*> service = service_.lock()) (*service)->Unsubscribe(id_, handler_);
    service_.reset();
}

}  // namespace hitch::platform
