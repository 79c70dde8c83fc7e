/*
 * XORs data with a repeating key, either in place or on a copy that goes through the same in-place
 * loop.
 */
#include "platform/framework/Xor.h"

#include <stdexcept>

namespace hitch::platform {

std::vector<uint8_t> Xor::Apply(std::span<const uint8_t> bytes, std::span<const uint8_t> key) {
    std::vector<uint8_t> out(bytes.begin(), bytes.end());
    ApplyInPlace(out, key);
    return out;
}

void Xor::ApplyInPlace(std::span<uint8_t> bytes, std::span<const uint8_t> key) {
    // Checked up front, because i % 0 would be undefined.
    if (key.empty()) throw std::invalid_argument("Key is invalid.");
    const size_t n = key.size();
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % n];
}

}  // namespace hitch::platform
