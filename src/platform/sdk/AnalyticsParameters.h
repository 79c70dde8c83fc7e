#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hitch::platform {

/// Parameters of one analytics event, in the order they were added. Clear keeps the strings'
/// storage, so an event sent every few frames (the player's operations) reuses it and
/// allocates nothing once the longest keys and values have been seen.
class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, std::string>;

    AnalyticsParameters() = default;
    AnalyticsParameters(std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
        for (const auto& [key, value] : entries) Add(key, value);
    }

    void Clear() { size_ = 0; }
    /// Appends one entry; keys are not checked for repeats here.
    void Add(std::string_view key, std::string_view value) {
        if (size_ == entries_.size()) entries_.emplace_back();
        entries_[size_].first.assign(key);
        entries_[size_].second.assign(value);
        ++size_;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Entry& operator[](size_t i) const { return entries_[i]; }
    const Entry* begin() const { return entries_.data(); }
    const Entry* end() const { return entries_.data() + size_; }

private:
    std::vector<Entry> entries_;  ///< slots past size_ are spare storage, not parameters
    size_t size_ = 0;
};

}  // namespace hitch::platform
