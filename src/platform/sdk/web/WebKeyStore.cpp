#include <sys/stat.h>

#include <filesystem>

#include "platform/core/Application.h"
#include "platform/sdk/Digest.h"
#include "platform/sdk/KeyStore.h"

// The browser build has no RSA (no OpenSSL, and the browser's own crypto is asynchronous only):
// containers are named and found as on desktops, but using one is refused with a clear error.
namespace hitch::platform {

namespace {

KeyStoreError Unavailable(std::string_view container) {
    return KeyStoreError("Key container \"" + std::string(container) +
                         "\" cannot be used: the browser build has no RSA key store");
}

}  // namespace

KeyStore::KeyStore(std::string folder) : folder_(std::move(folder)) {}

KeyStore KeyStore::Default() {
    return KeyStore((std::filesystem::path(Application::PersistentDataPath()) / "keys").string());
}

std::string KeyStore::ContainerFile(std::string_view container) const {
    const std::vector<uint8_t> digest = Digest::Sha256(container.data(), container.size());
    std::string name;
    for (size_t i = 0; i < 16; ++i) {
        name += "0123456789abcdef"[digest[i] >> 4];
        name += "0123456789abcdef"[digest[i] & 15];
    }
    return (std::filesystem::path(folder_) / (name + ".key")).string();
}

bool KeyStore::HasContainer(std::string_view container) const {
    struct stat st {};
    return ::lstat(ContainerFile(container).c_str(), &st) == 0;
}

std::vector<uint8_t> KeyStore::Encrypt(std::string_view container, const std::vector<uint8_t>&) {
    throw Unavailable(container);
}

std::vector<uint8_t> KeyStore::Decrypt(std::string_view container, const std::vector<uint8_t>&) {
    throw Unavailable(container);
}

}  // namespace hitch::platform
