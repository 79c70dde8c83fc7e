/*
 * Computes SHA-256 and SHA-512 digests in one call through OpenSSL's EVP interface and throws if
 * the library reports failure.
 */
#include "platform/sdk/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace hitch::platform {

namespace {

std::vector<uint8_t> Run(const EVP_MD* md, const void* data, size_t size, const char* name) {
    std::vector<uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    // The buffer starts at the largest digest size and is then cut to the length reported here, 32
    // bytes for SHA-256.
    if (EVP_Digest(data, size, digest.data(), &length, md, nullptr) != 1)
        throw std::runtime_error(std::string(name) + " failed");
    digest.resize(length);
    return digest;
}

}  // namespace

std::vector<uint8_t> Digest::Sha256(const void* data, size_t size) {
    return Run(EVP_sha256(), data, size, "SHA-256");
}

std::vector<uint8_t> Digest::Sha512(const void* data, size_t size) {
    return Run(EVP_sha512(), data, size, "SHA-512");
}

}  // namespace hitch::platform
