#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hitch::platform {

/// The platform's message digests.
class Digest {
public:
    static std::vector<uint8_t> Sha256(const void* data, size_t size);
    static std::vector<uint8_t> Sha512(const void* data, size_t size);
};

}  // namespace hitch::platform
