/*
 * Encrypts and decrypts short messages with RSA-OAEP, using one private key file per named
 * container. The container name is hashed into a file name; Encrypt makes and stores a key when
 * that file is missing, while Decrypt requires it to exist. Both then load the key from disk,
 * checking the file's form, its container name and the key itself before use. A file that fails a
 * check is reported and left in place, because replacing it would make earlier ciphertext
 * unreadable. Failures surface mostly as KeyStoreError.
 */
#include "platform/sdk/KeyStore.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/sdk/Digest.h"

namespace hitch::platform {

namespace {

constexpr const char* kFormat = "hitch-key-container";
constexpr int kVersion = 1;
constexpr int kMinimumBits = 2048;
// A file of exactly 65536 bytes is still accepted; the limit bounds what ReadFile allocates.
constexpr off_t kMaxFileBytes = 64 * 1024;

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CtxFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Ctx = std::unique_ptr<EVP_PKEY_CTX, CtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

/// Text that holds key material and is wiped when it goes.
struct SecretText {
    std::string text;
    ~SecretText() {
        if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    }
};

/// Thrown errors leave nothing behind in OpenSSL's per-thread error queue.
struct ClearErrors {
    ~ClearErrors() { ERR_clear_error(); }
};

std::string Quoted(std::string_view container) {
    return "'" + std::string(container) + "'";
}

// Reads errno, so the failed call's value must still be in place, or be put back, when this runs.
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

void ReadFile(const std::string& path, SecretText& out) {
    // O_NOFOLLOW makes the open fail when the file itself is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) throw KeyStoreError(SystemError("Cannot open the key file", path));
    struct stat st {};
    // Checked on the open descriptor, so the file examined is the one that is read even if the
    // path changes in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        ::close(fd);
        throw KeyStoreError("The key file " + path + " is damaged: it is not a key file of ours (" +
                            (S_ISREG(st.st_mode) ? "too large" : "not a regular file") +
                            "). It was left as it is; text encrypted with its key needs it back.");
    }
    out.text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // A read may return less than asked for or be interrupted by a signal, so it goes on until the
    // size is reached. An end of file before that counts as a failure.
    while (done < out.text.size()) {
        const ssize_t n = ::read(fd, out.text.data() + done, out.text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            throw KeyStoreError(SystemError("Cannot read the key file", path));
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

// Being noreturn, it lets LoadKey treat whatever follows a failed check as having passed it.
[[noreturn]] void Damaged(const std::string& path, std::string_view container, const std::string& why) {
    throw KeyStoreError(
        "The key file " + path + " of key container " + Quoted(container) + " is damaged: " + why +
        ". It was left as it is: restore it to decrypt what was encrypted with it, or move it "
        "away to make a new key.");
}

// The checks go from the outside in: JSON object, format, version, container name, then the key.
// Each relies on those before it, so keep the order when adding one.
Pkey LoadKey(const std::string& path, std::string_view container) {
    SecretText file;
    ReadFile(path, file);
    // With exceptions turned off, a syntax error gives a discarded value, which the next line
    // tests.
    nlohmann::json doc = nlohmann::json::parse(file.text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) Damaged(path, container, "it is not a key container file");
    if (doc.value("format", std::string()) != kFormat)
        Damaged(path, container, "it is not a key container file");
    if (!doc.contains("version") || !doc["version"].is_number_integer() ||
        doc["version"].get<int>() != kVersion)
        Damaged(path, container, "its format version is unknown");
    // The file name is just a hash, so the name stored inside is what ties the key to its
    // container. This catches a key file copied or renamed into another container's place.
    if (!doc.contains("container") || !doc["container"].is_string() ||
        doc["container"].get<std::string>() != container)
        throw KeyStoreError("The key file " + path + " belongs to another key container, not to " +
                            Quoted(container) + ". It was left as it is.");
    if (!doc.contains("privateKey") || !doc["privateKey"].is_string())
        Damaged(path, container, "it holds no private key");
    SecretText pem{doc["privateKey"].get<std::string>()};
    // The JSON document holds its own copy of the key text and would free it unwiped, so that copy
    // is overwritten here.
    if (auto* s = doc["privateKey"].get_ptr<std::string*>()) OPENSSL_cleanse(s->data(), s->size());
    // This BIO reads from the string without copying it, so pem must outlive it; the order of
    // declaration sees to that.
    Bio bio(BIO_new_mem_buf(pem.text.data(), static_cast<int>(pem.text.size())));
    if (!bio) throw std::bad_alloc();
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key) Damaged(path, container, "its private key cannot be read");
    if (!EVP_PKEY_is_a(key.get(), "RSA")) Damaged(path, container, "its key is not an RSA key");
    if (EVP_PKEY_get_bits(key.get()) < kMinimumBits)
        Damaged(path, container, "its key is shorter than " + std::to_string(kMinimumBits) + " bits");
    return key;
}

// Flushes the folder itself, so that the new file's name survives a power loss as well as its
// content. This is best effort: a failure is ignored, as the key is already in place.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

/// Writes the new key next to its place and links it in, so that a key another process made
/// meanwhile is kept (and used) instead of being overwritten.
void StoreKey(const std::string& folder, const std::string& path, std::string_view container, EVP_PKEY* key) {
    std::error_code ec;
    // The mode is narrowed to the owner just for a folder made here; an existing one keeps its
    // permissions.
    if (!std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) throw KeyStoreError("Cannot create the key folder " + folder + ": " + ec.message());
        ::chmod(folder.c_str(), 0700);
    }
    Bio bio(BIO_new(BIO_s_secmem()));
    if (!bio) throw std::bad_alloc();
    if (PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw KeyStoreError("Cannot encode the new key of key container " + Quoted(container));
    // This points into the BIO's own buffer, so it must not be freed and is valid as long as the
    // BIO lives.
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    nlohmann::json doc;
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["container"] = std::string(container);
    doc["algorithm"] = "RSA-" + std::to_string(KeyStore::KeyBits) + "-OAEP-SHA256";
    doc["privateKey"] = std::string(data, static_cast<size_t>(size));
    SecretText text{doc.dump(2) + "\n"};
    // The dumped text wipes itself when it goes out of scope; the copy inside the document has to
    // be wiped by hand.
    if (auto* s = doc["privateKey"].get_ptr<std::string*>()) OPENSSL_cleanse(s->data(), s->size());

    unsigned char nonce[8];
    RAND_bytes(nonce, sizeof nonce);
    std::string temporary = path + ".new-" + std::to_string(::getpid()) + "-";
    // Each byte gives one hex digit from its low four bits, so 0x3f adds "f" and the eight bytes
    // add eight digits. Together with the process id this keeps simultaneous writers on separate
    // temporary files.
    for (unsigned char b : nonce) temporary += "0123456789abcdef"[b & 15];
    // O_EXCL refuses a name that already exists, and the mode gives access to the owner alone from
    // the moment the file appears.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw KeyStoreError(SystemError("Cannot write the key file", temporary));
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.text.size()) {
        const ssize_t n = ::write(fd, text.text.data() + done, text.text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    // Flushed before the link is made, so the final name does not come to stand for a half-written
    // key after a crash.
    if (ok) ok = ::fsync(fd) == 0;
    // Closing and unlinking may change errno, so the value is kept for the message.
    const int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(temporary.c_str());
        errno = savedErrno;
        throw KeyStoreError(SystemError("Cannot write the key file", temporary));
    }
    // Unlike a rename, link fails when the target exists and so cannot replace a key.
    const int linked = ::link(temporary.c_str(), path.c_str());
    const int linkErrno = errno;
    ::unlink(temporary.c_str());
    // EEXIST is not an error: another process stored its key first, ours is dropped with the
    // temporary file, and the caller loads the one in place.
    if (linked != 0 && linkErrno != EEXIST) {
        errno = linkErrno;
        throw KeyStoreError(SystemError("Cannot store the key file", path));
    }
    SyncFolder(folder);
}

// Encryption and decryption share these settings because both sides must use the same padding and
// digests. Changing one here would make existing ciphertext unreadable.
Ctx CryptContext(EVP_PKEY* key, bool encrypt) {
    Ctx ctx(EVP_PKEY_CTX_new(key, nullptr));
    if (!ctx) throw std::bad_alloc();
    const bool ok = (encrypt ? EVP_PKEY_encrypt_init(ctx.get()) : EVP_PKEY_decrypt_init(ctx.get())) == 1 &&
                    EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_OAEP_PADDING) == 1 &&
                    EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha256()) == 1 &&
                    EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha256()) == 1;
    if (!ok) throw KeyStoreError("RSA-OAEP is not available");
    return ctx;
}

}  // namespace

KeyStore::KeyStore(std::string folder) : folder_(std::move(folder)) {}

KeyStore KeyStore::Default() {
    return KeyStore((std::filesystem::path(Application::PersistentDataPath()) / "keys").string());
}

// Takes the first 16 bytes of the name's SHA-256 as 32 hex digits, high half first: a byte 0xa7
// gives "a7". The file name thus has a fixed length and no separators whatever the container is
// called. Changing the scheme would orphan the existing key files.
std::string KeyStore::ContainerFile(std::string_view container) const {
    const std::vector<uint8_t> digest = Digest::Sha256(container.data(), container.size());
    std::string name;
    for (size_t i = 0; i < 16; ++i) {
        name += "0123456789abcdef"[digest[i] >> 4];
        name += "0123456789abcdef"[digest[i] & 15];
    }
    return (std::filesystem::path(folder_) / (name + ".key")).string();
}

// lstat does not follow links, so even a dangling symbolic link counts as present: Encrypt then
// makes no key, and opening the file fails instead.
bool KeyStore::HasContainer(std::string_view container) const {
    struct stat st {};
    return ::lstat(ContainerFile(container).c_str(), &st) == 0;
}

std::vector<uint8_t> KeyStore::Encrypt(std::string_view container, const std::vector<uint8_t>& message) {
    // Declared first and so destroyed last, after the key and context below have been freed.
    const ClearErrors clearErrors;
    // Tested before a key is made, so a message that is too long leaves no key file behind.
    if (message.size() > MaxMessageBytes)
        throw KeyStoreError("A message of " + std::to_string(message.size()) +
                            " bytes is too long for key container " + Quoted(container) + " (at most " +
                            std::to_string(MaxMessageBytes) + " bytes)");
    const std::string path = ContainerFile(container);
    // Depends on the file being absent, not on its being usable: a damaged file makes LoadKey
    // throw and is not replaced by a new key.
    if (!HasContainer(container)) {
        Pkey fresh(EVP_RSA_gen(static_cast<unsigned>(KeyBits)));
        if (!fresh) throw KeyStoreError("Cannot make a key for key container " + Quoted(container));
        StoreKey(folder_, path, container, fresh.get());
    }
    // Read back what is stored: the key of record, whoever wrote it.
    Pkey key = LoadKey(path, container);
    Ctx ctx = CryptContext(key.get(), true);
    size_t length = 0;
    // The first call, without an output buffer, asks for the size needed; the second encrypts and
    // sets the length actually written.
    if (EVP_PKEY_encrypt(ctx.get(), nullptr, &length, message.data(), message.size()) != 1)
        throw KeyStoreError("Cannot encrypt with key container " + Quoted(container));
    std::vector<uint8_t> cipher(length);
    if (EVP_PKEY_encrypt(ctx.get(), cipher.data(), &length, message.data(), message.size()) != 1)
        throw KeyStoreError("Cannot encrypt with key container " + Quoted(container));
    cipher.resize(length);
    return cipher;
}

std::vector<uint8_t> KeyStore::Decrypt(std::string_view container, const std::vector<uint8_t>& cipher) {
    const ClearErrors clearErrors;
    const std::string path = ContainerFile(container);
    // No key is made here, since a new one could not decrypt anything encrypted earlier.
    if (!HasContainer(container))
        throw KeyStoreError("Key container " + Quoted(container) + " has no key (" + path +
                            " does not exist)");
    Pkey key = LoadKey(path, container);
    Ctx ctx = CryptContext(key.get(), false);
    size_t length = 0;
    // The size reported is an upper limit, 256 bytes for a 2048-bit key; a message of 20 bytes is
    // cut to its true length after the second call.
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &length, cipher.data(), cipher.size()) != 1)
        throw KeyStoreError("The data cannot be decrypted with key container " + Quoted(container));
    std::vector<uint8_t> message(length);
    if (EVP_PKEY_decrypt(ctx.get(), message.data(), &length, cipher.data(), cipher.size()) != 1) {
        // Whatever a failed decryption left in the buffer is wiped before the memory is released.
        OPENSSL_cleanse(message.data(), message.size());
        throw KeyStoreError("The data was not encrypted with key container " + Quoted(container));
    }
    message.resize(length);
    return message;
}

}  // namespace hitch::platform
