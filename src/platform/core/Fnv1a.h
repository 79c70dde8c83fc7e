#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace hitch::platform {

/// 64-bit FNV-1a over raw bytes: cheap, stable across runs and machines of one byte order,
/// and sensitive to every bit, which is what a determinism check needs.
class Fnv1a {
public:
    static constexpr uint64_t kOffset = 1469598103934665603ull;
    static constexpr uint64_t kPrime = 1099511628211ull;

    void AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * kPrime;
        if (trace_) AppendHex(p, size);
    }
    /// Adds the object representation of a value without padding (numbers, plain vectors).
    template <class T>
    void Add(const T& value) {
        static_assert((std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>) ||
                          std::is_floating_point_v<T>,
                      "hash only values whose every byte is meaningful");
        AddBytes(&value, sizeof value);
    }
    uint64_t Value() const { return value_; }

    /// With a trace, every value added is also written to `out` as hex bytes in memory order,
    /// one line per label, so two runs that hash apart can be compared value by value.
    void Trace(std::string* out) { trace_ = out; }
    /// Starts a new line of the trace (nothing without one); labels do not change the hash.
    void Label(std::string_view name) {
        if (!trace_) return;
        trace_->push_back('\n');
        trace_->append(name);
    }

private:
    void AppendHex(const unsigned char* p, size_t size) {
        static constexpr char kDigits[] = "0123456789abcdef";
        trace_->push_back(' ');
        for (size_t i = 0; i < size; ++i) {
            trace_->push_back(kDigits[p[i] >> 4]);
            trace_->push_back(kDigits[p[i] & 15]);
        }
    }

    uint64_t value_ = kOffset;
    std::string* trace_ = nullptr;
};

}  // namespace hitch::platform
