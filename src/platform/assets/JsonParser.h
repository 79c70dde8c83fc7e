#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>

namespace hitch::platform {

/// Parses JSON text into the same document, and with the same errors, as nlohmann's own
/// parser, with fewer allocations: each array is made at its final size (the library's parser
/// grows it element by element, three allocations for a position of three numbers), its
/// elements gathered meanwhile in a buffer the thread keeps from one parse to the next.
class JsonParser {
public:
    /// Throws nlohmann's parse_error for malformed text and out_of_range for a number no
    /// double holds, as nlohmann::json::parse does.
    static nlohmann::json Parse(std::span<const uint8_t> text);
};

}  // namespace hitch::platform
