/*
 * Gives this device a 32-digit hex id for one application. Resolve first looks for the system's
 * machine id in two places and hashes it. Only when neither yields text does it use the random id
 * in the data folder, creating one if needed. Both routes give ids of the same length.
 */
#include "platform/core/DeviceIdentity.h"

#include <sys/random.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/sdk/Digest.h"

namespace hitch::platform {

namespace {

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    // getline already drops the newline, but a carriage return or trailing spaces would stay and
    // change the hash.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

std::string Hex(const unsigned char* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // High half first: 0xAF gives 'a' (10), then 'f' (15).
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

}  // namespace

std::string DeviceIdentity::Sha256Hex(const std::string& text) {
    const std::vector<uint8_t> digest = Digest::Sha256(text.data(), text.size());
    return Hex(digest.data(), digest.size());
}

std::string DeviceIdentity::Resolve(const std::string& dataFolder, const std::string& applicationId) {
    std::string machineId = ReadFirstLine("/etc/machine-id");
    if (machineId.empty()) machineId = ReadFirstLine("/var/lib/dbus/machine-id");
    // Keeps 32 of the 64 hex digits, or 128 bits. Changing the separator, order or length would
    // give known devices new ids.
    if (!machineId.empty()) return Sha256Hex(machineId + ":" + applicationId).substr(0, 32);

    const std::filesystem::path file = std::filesystem::path(dataFolder) / "device-id";
    std::string stored = ReadFirstLine(file.string().c_str());
    // An empty or cut-off file fails this test and is replaced below.
    if (stored.size() == 32) return stored;
    unsigned char bytes[16];
    // The kernel's generator on desktops, the browser's crypto.getRandomValues on the web.
    if (getentropy(bytes, sizeof bytes) != 0) throw std::runtime_error("Cannot generate a device id");
    std::string id = Hex(bytes, sizeof bytes);
    std::ofstream out(file, std::ios::trunc);
    out << id << '\n';
    return id;
}

}  // namespace hitch::platform
