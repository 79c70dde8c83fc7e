#pragma once
#include <memory>

#include "platform/framework/EventPool.h"

namespace hitch::platform {

class EventService;

/// One handler on one event of an EventService, held for as long as the handle lives:
/// destroying or resetting the handle unsubscribes it. Move-only. The handle watches the
/// service, so a service shut down or deleted first (the framework goes before the last
/// objects of a scene) leaves nothing to do. Resetting it from inside the handler is safe:
/// the pool skips a handler removed during its delivery.
class EventSubscription {
public:
    using Handler = EventPool::Handler;

    EventSubscription() = default;
    EventSubscription(std::weak_ptr<EventService*> service, int id, Handler handler)
        : service_(std::move(service)), id_(id), handler_(std::move(handler)) {}
    ~EventSubscription() { Reset(); }

    EventSubscription(EventSubscription&& other) noexcept;
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    /// Unsubscribes now (when still subscribed and the service still exists).
    void Reset();
    /// True while the handle holds a subscription on a service that still exists.
    bool IsSubscribed() const { return !service_.expired(); }

private:
    std::weak_ptr<EventService*> service_;
    int id_ = 0;
    Handler handler_;
};

}  // namespace hitch::platform
