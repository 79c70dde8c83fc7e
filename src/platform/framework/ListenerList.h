#pragma once
#include <exception>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"

namespace hitch::platform {

/// The listeners of a framework service, by the id `Add` hands out. `Notify` tells each one in
/// the order they came; a listener may add or remove listeners (itself too) while being told,
/// as the call works on a copy, and one that throws is logged without stopping the others.
template <class Listener>
class ListenerList {
public:
    /// `what` names the listeners in the log line of one that throws.
    explicit ListenerList(const char* what) : what_(what) {}

    int Add(Listener listener) {
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    /// An unknown id is ignored.
    void Remove(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void Clear() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }

    template <class F>
    void Notify(F&& tell) {
        auto listeners = listeners_;
        for (auto& entry : listeners) {
            try {
                tell(entry.second);
            } catch (const std::exception& e) {
                Debug::LogException(e, what_);
            }
        }
    }

private:
    const char* what_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace hitch::platform
