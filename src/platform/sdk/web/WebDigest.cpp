#include "platform/sdk/Digest.h"
#include "platform/sdk/Sha2.h"

// The browser build has no OpenSSL; the digests are computed by our own SHA-2.
namespace hitch::platform {

std::vector<uint8_t> Digest::Sha256(const void* data, size_t size) {
    const auto digest = Sha2::Sha256(data, size);
    return {digest.begin(), digest.end()};
}

std::vector<uint8_t> Digest::Sha512(const void* data, size_t size) {
    const auto digest = Sha2::Sha512(data, size);
    return {digest.begin(), digest.end()};
}

}  // namespace hitch::platform
