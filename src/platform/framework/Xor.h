#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace hitch::platform {

/// Byte-wise XOR with a repeating key (byte i is combined with key byte i mod key length).
/// Applying it twice gives the input back. An empty key is refused (std::invalid_argument).
class Xor {
public:
    static std::vector<uint8_t> Apply(std::span<const uint8_t> bytes, std::span<const uint8_t> key);
    static void ApplyInPlace(std::span<uint8_t> bytes, std::span<const uint8_t> key);
};

}  // namespace hitch::platform
