#pragma once
#include <memory>

#include "platform/framework/EventPool.h"
#include "platform/framework/EventSubscription.h"
#include "platform/framework/FrameworkService.h"

namespace hitch::platform {

/// The framework's event dispatcher. `Fire` queues an event for the delivery at the start
/// of the next frame (the loop's DeliverEvents stage), `FireNow` delivers at once; after
/// delivery the args go back to the ReferencePool. An event may have no handler or several;
/// the same handler twice on one event is refused.
class EventService final : public FrameworkService {
public:
    using Handler = EventPool::Handler;

    EventService();
    ~EventService() override;

    int Count(int id) const { return pool_.Count(id); }
    bool Check(int id, const Handler& handler) const { return pool_.Check(id, handler); }
    void Subscribe(int id, const Handler& handler) { pool_.Subscribe(id, handler); }
    void Unsubscribe(int id, const Handler& handler) { pool_.Unsubscribe(id, handler); }
    /// Subscribes for as long as the returned handle lives.
    [[nodiscard]] EventSubscription Listen(int id, const Handler& handler) {
        pool_.Subscribe(id, handler);
        return EventSubscription(self_, id, handler);
    }
    void Fire(void* sender, EventArgs* e) { pool_.Fire(sender, e); }
    void FireNow(void* sender, EventArgs* e) { pool_.FireNow(sender, e); }
    /// Delivers what was fired before this call (the loop hook calls it once per frame).
    void DeliverQueued() { pool_.Update(); }
    int QueuedCount() const { return pool_.QueuedCount(); }
    void Shutdown() override { pool_.Shutdown(); }

private:
    EventPool pool_;
    int hookId_ = 0;
    std::shared_ptr<EventService*> self_ = std::make_shared<EventService*>(this);  // watched by handles
};

/// The event service of the framework, made on first use: the one way game code reaches it.
EventService* Events();

}  // namespace hitch::platform
