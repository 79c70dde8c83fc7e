#pragma once
#include <list>

#include "platform/framework/Delegate.h"

namespace hitch {

/// The listener list of an engine callback dispatcher. Unregistering only blanks the first
/// matching entry, so a callback may unregister itself or another one while the list is being
/// walked; blank entries are unlinked by the next walk or by PurgeEmpty.
template <class... Args>
class DispatcherListeners {
public:
    using Callback = platform::Delegate<void(Args...)>;

    /// The same callback may be added more than once; it is then called once per entry.
    void Add(const Callback& callback) { entries_.push_back(callback); }

    void Remove(const Callback& callback) {
        for (Callback& entry : entries_)
            if (entry && entry == callback) {
                entry = Callback();
                return;
            }
    }

    /// Calls every live entry in order; blank entries (and those whose target is gone) are unlinked.
    void Invoke(Args... args) {
        struct Walk {
            int& depth;
            explicit Walk(int& d) : depth(d) { ++depth; }
            ~Walk() { --depth; }
        } walk(walking_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            auto next = std::next(it);
            if (!it->IsAlive()) {
                if (walking_ == 1) entries_.erase(it);  // an outer walk may stand on it
            } else {
                Callback callback = *it;  // the entry may be blanked while it runs
                callback(args...);
            }
            it = next;
        }
    }

    /// Unlinks the blank entries (not while a walk is under way); returns whether a live one is left.
    bool PurgeEmpty() {
        if (walking_ == 0) entries_.remove_if([](const Callback& c) { return !c.IsAlive(); });
        for (const Callback& c : entries_)
            if (c.IsAlive()) return true;
        return false;
    }

    size_t Count() const { return entries_.size(); }

private:
    std::list<Callback> entries_;
    int walking_ = 0;
};

}  // namespace hitch
