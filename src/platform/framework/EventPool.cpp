#include "platform/framework/EventPool.h"

#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/TypeName.h"

namespace hitch::platform {

EventPool::~EventPool() {
    Shutdown();
}

int EventPool::Count(int id) const {
    auto it = handlers_.find(id);
    return it == handlers_.end() ? 0 : it->second.live;
}

bool EventPool::Check(int id, const Handler& handler) const {
    auto it = handlers_.find(id);
    if (it == handlers_.end()) return false;
    for (const Slot& s : it->second.slots)
        if (!s.removed && s.handler == handler) return true;
    return false;
}

void EventPool::Subscribe(int id, const Handler& handler) {
    if (!handler) throw std::invalid_argument("Event handler is invalid.");
    HandlerList& list = handlers_[id];
    if (list.live > 0 && !(mode_ & kEventPoolAllowMultiHandler))
        throw std::logic_error("Event '" + std::to_string(id) + "' not allow multi handler.");
    if (!(mode_ & kEventPoolAllowDuplicateHandler) && Check(id, handler))
        throw std::logic_error("Event '" + std::to_string(id) + "' not allow duplicate handler.");
    list.slots.push_back({handler, false});
    ++list.live;
}

void EventPool::Unsubscribe(int id, const Handler& handler) {
    if (!handler) throw std::invalid_argument("Event handler is invalid.");
    auto it = handlers_.find(id);
    if (it == handlers_.end()) return;
    for (Slot& s : it->second.slots) {
        if (s.removed || !(s.handler == handler)) continue;
        s.removed = true;
        --it->second.live;
        needCompact_ = true;
        break;
    }
    if (depth_ == 0) Compact();
}

void EventPool::Fire(void* sender, EventArgs* e) {
    if (!e) throw std::invalid_argument("Event is invalid.");
    queue_.push_back({sender, e});
}

void EventPool::FireNow(void* sender, EventArgs* e) {
    if (!e) throw std::invalid_argument("Event is invalid.");
    // Release the args however the handlers end.
    struct ReleaseGuard {
        EventArgs* e;
        ~ReleaseGuard() { ReferencePool::Release(e); }
    } guard{e};
    Deliver(sender, *e, false);
}

void EventPool::Update() {
    if (queue_.empty()) return;
    // Swap buffers: events fired by handlers land in the fresh queue for the next frame,
    // and both vectors keep their capacity, so steady-state delivery allocates nothing.
    delivering_.swap(queue_);
    for (size_t i = 0; i < delivering_.size(); ++i) {
        EventArgs* e = delivering_[i].args;
        try {
            Deliver(delivering_[i].sender, *e, true);
        } catch (const std::exception& ex) {
            Debug::LogException(ex, "delivery of event " + std::to_string(e->Id()));
        }
        ReferencePool::Release(e);
    }
    delivering_.clear();
}

void EventPool::Deliver(void* sender, EventArgs& e, bool catchErrors) {
    const int id = e.Id();
    auto it = handlers_.find(id);
    if (it == handlers_.end() || it->second.live == 0) {
        if (!(mode_ & kEventPoolAllowNoHandler))
            throw std::logic_error("Event '" + std::to_string(id) + "' not allow no handler.");
        return;
    }
    struct DepthGuard {
        EventPool& pool;
        explicit DepthGuard(EventPool& p) : pool(p) { ++pool.depth_; }
        ~DepthGuard() {
            if (--pool.depth_ == 0) pool.Compact();
        }
    } depthGuard(*this);
    // Handlers subscribed during this delivery are appended past `count` and wait for the
    // next event; the vector may reallocate, so index it afresh on every step.
    // The delegate is read in place: it copies what it needs before the handler body runs,
    // so a reallocation caused by that body does no harm.
    HandlerList& list = it->second;
    std::vector<Slot>& slots = list.slots;
    const size_t count = slots.size();
    for (size_t i = 0; i < count; ++i) {
        if (slots[i].removed) continue;
        const Handler& handler = slots[i].handler;
        if (!handler.IsAlive()) {
            // The target went away without unsubscribing: drop the entry.
            slots[i].removed = true;
            --list.live;
            needCompact_ = true;
            Debug::LogError("A handler of event " + std::to_string(id) +
                            " was destroyed without unsubscribing; it has been removed");
            continue;
        }
        if (!catchErrors) {
            handler(sender, e);
            continue;
        }
        try {
            handler(sender, e);
        } catch (const std::exception& ex) {
            Debug::LogException(
                ex, "handler of event " + std::to_string(id) + " (" + DemangledName(typeid(e)) + ")");
        }
    }
}

void EventPool::Compact() {
    if (!needCompact_) return;
    needCompact_ = false;
    for (auto& [id, list] : handlers_) std::erase_if(list.slots, [](const Slot& s) { return s.removed; });
}

void EventPool::Shutdown() {
    for (Queued& q : queue_) ReferencePool::Release(q.args);
    queue_.clear();
    handlers_.clear();
}

}  // namespace hitch::platform
