#pragma once
#include <string>

namespace hitch::platform {

/// The device's unique identifier: a SHA-256 of the machine id with the application id
/// (so the raw machine id never leaves the machine), or, where no machine id exists, a
/// random id generated once and kept in the data folder.
class DeviceIdentity {
public:
    static std::string Resolve(const std::string& dataFolder, const std::string& applicationId);
    /// Hex SHA-256 of text.
    static std::string Sha256Hex(const std::string& text);
};

}  // namespace hitch::platform
