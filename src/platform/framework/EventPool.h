#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/framework/Delegate.h"
#include "platform/framework/EventArgs.h"

namespace hitch::platform {

/// What an EventPool allows.
enum EventPoolMode : unsigned {
    /// Exactly one handler per event, and firing an event without handler is an error.
    kEventPoolDefault = 0,
    kEventPoolAllowNoHandler = 1u << 0,
    kEventPoolAllowMultiHandler = 1u << 1,
    kEventPoolAllowDuplicateHandler = 1u << 2,
};

/// Handlers by event id, with immediate (`FireNow`) and queued (`Fire`, delivered by
/// `Update`) delivery. Delivered args go back to the ReferencePool.
///
/// Handlers run in subscription order. A handler unsubscribed during a delivery is not
/// called for the rest of that delivery; one subscribed during a delivery is called from
/// the next event on. Events fired while queued events are being delivered wait for the
/// next `Update`. An exception from a handler of a queued event is logged and delivery
/// goes on; from a handler of `FireNow` it propagates to the caller (the args are still
/// released).
class EventPool {
public:
    using Handler = Delegate<void(void* sender, EventArgs& e)>;

    explicit EventPool(unsigned mode) : mode_(mode) {}
    ~EventPool();
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;

    unsigned Mode() const { return mode_; }
    /// Number of live handlers of the event.
    int Count(int id) const;
    bool Check(int id, const Handler& handler) const;
    /// Throws std::invalid_argument for an empty handler, or std::logic_error when the mode
    /// refuses a second handler or the same handler twice.
    void Subscribe(int id, const Handler& handler);
    /// Throws std::invalid_argument for an empty handler; an unknown handler is ignored.
    void Unsubscribe(int id, const Handler& handler);

    /// Queues the event for the next Update. Null args are refused.
    void Fire(void* sender, EventArgs* e);
    /// Delivers at once.
    void FireNow(void* sender, EventArgs* e);
    /// Delivers the events queued before this call, in firing order.
    void Update();
    /// Releases queued events without delivering them and drops every handler.
    void Shutdown();
    int QueuedCount() const { return static_cast<int>(queue_.size()); }

private:
    struct Slot {
        Handler handler;
        bool removed = false;
    };
    struct HandlerList {
        std::vector<Slot> slots;
        int live = 0;
    };
    struct Queued {
        void* sender;
        EventArgs* args;
    };

    void Deliver(void* sender, EventArgs& e, bool catchErrors);
    void Compact();

    unsigned mode_;
    std::unordered_map<int, HandlerList> handlers_;
    std::vector<Queued> queue_;
    std::vector<Queued> delivering_;
    int depth_ = 0;  // deliveries in progress (FireNow may nest)
    bool needCompact_ = false;
};

}  // namespace hitch::platform
