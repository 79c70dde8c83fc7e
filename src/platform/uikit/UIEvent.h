#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/SmallList.h"

namespace hitch::platform {

/// A list of listeners invoked in the order they were added. Listeners added or removed
/// while the event runs take effect from the next invocation.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::make_shared<const Listener>(std::move(listener))});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        if (listeners_.empty()) return;
        // A listener may add or remove listeners, or append to a list that holds this event:
        // run over a snapshot. Shared handles make it cheap (no copy of a std::function and
        // its captures: drag events invoke this every frame) and keep each listener alive.
        SmallList<std::shared_ptr<const Listener>, 4> current;
        for (const Entry& e : listeners_) current.push_back(e.fn);
        for (size_t i = 0; i < current.size(); ++i)
            if (*current[i]) (*current[i])(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<const Listener> fn;  ///< never null
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace hitch::platform
