#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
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

private:
    uint64_t value_ = kOffset;
};

}  // namespace hitch::platform
