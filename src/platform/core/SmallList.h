#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace hitch::platform {

/// An append-only list that keeps its first N elements inside itself (on the stack, for a
/// local) and only the rest on the heap: for the short snapshots a per-frame call takes, such
/// as the handlers an event is about to reach.
template <class T, size_t N>
class SmallList {
public:
    void push_back(T value) {
        if (size_ < N)
            inline_[size_] = std::move(value);
        else
            more_.push_back(std::move(value));
        ++size_;
    }
    T& operator[](size_t i) { return i < N ? inline_[i] : more_[i - N]; }
    const T& operator[](size_t i) const { return i < N ? inline_[i] : more_[i - N]; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    /// Empties the list; the heap part keeps its room.
    void clear() {
        more_.clear();
        size_ = 0;
    }

private:
    T inline_[N]{};
    std::vector<T> more_;
    size_t size_ = 0;
};

}  // namespace hitch::platform
