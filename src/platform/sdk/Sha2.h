#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace hitch::platform {

/// SHA-256 and SHA-512 (FIPS 180-4) in plain C++, for builds without a crypto library (the
/// browser build's Digest). Desktops use OpenSSL's; the two are checked against each other.
class Sha2 {
public:
    static std::array<uint8_t, 32> Sha256(const void* data, size_t size);
    static std::array<uint8_t, 64> Sha512(const void* data, size_t size);
};

}  // namespace hitch::platform
