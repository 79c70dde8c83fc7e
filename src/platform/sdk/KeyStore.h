#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hitch::platform {

/// A key container that cannot be used: its file is damaged, belongs to another container or
/// cannot be written, the data does not fit, or a text was not encrypted with this key. The
/// message names the container and the file; it never carries key material.
class KeyStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Named RSA key pairs (key containers) kept as files in one folder, readable and writable by
/// the owner only. A container's key is made on its first encryption and kept from then on;
/// a file that cannot be read as this container's key is reported and left as it is, never
/// replaced, so that whatever was encrypted with it is not lost. Encryption is RSA-OAEP with
/// SHA-256, one block per message.
class KeyStore {
public:
    static constexpr int KeyBits = 3072;
    /// The longest message one block holds: key bytes − 2 × digest bytes − 2.
    static constexpr size_t MaxMessageBytes = KeyBits / 8 - 2 * 32 - 2;

    /// `folder` is made (mode 0700) when the first key is written.
    explicit KeyStore(std::string folder);
    /// The "keys" folder in the application's data folder.
    static KeyStore Default();

    const std::string& Folder() const { return folder_; }
    /// The file that holds the container's key; the name is hashed, so no container name can
    /// reach outside the folder.
    std::string ContainerFile(std::string_view container) const;
    bool HasContainer(std::string_view container) const;

    /// Encrypts with the container's key, making the key first when the container is new.
    std::vector<uint8_t> Encrypt(std::string_view container, const std::vector<uint8_t>& message);
    /// Throws KeyStoreError when the container has no key or the data was not encrypted with it.
    std::vector<uint8_t> Decrypt(std::string_view container, const std::vector<uint8_t>& cipher);

private:
    std::string folder_;
};

}  // namespace hitch::platform
