/*
 * Reads and writes the window placement as a small JSON object. Load accepts a file only if its
 * four numbers are present and in range, and turns a parse or range failure into a warning and no
 * placement. Save goes through a temporary file beside the target.
 */
#include "platform/core/WindowPlacement.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"

namespace hitch::platform {

namespace {
constexpr int kMinSide = 120, kMaxSide = 16384, kMaxOffset = 65536;
}

std::optional<WindowPlacement> WindowPlacement::Load(const std::string& path) {
    std::error_code ec;
    // With the error code overload, a path that cannot be examined counts as missing too, without
    // a warning.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    try {
        std::ifstream in(path);
        const nlohmann::json j = nlohmann::json::parse(in);
        WindowPlacement p;
        p.x = j.at("x").get<int>();
        p.y = j.at("y").get<int>();
        p.width = j.at("width").get<int>();
        p.height = j.at("height").get<int>();
        // Optional, unlike the four numbers above, whose absence throws.
        p.fullscreen = j.value("fullscreen", false);
        if (p.width < kMinSide || p.width > kMaxSide || p.height < kMinSide || p.height > kMaxSide ||
            std::abs(p.x) > kMaxOffset || std::abs(p.y) > kMaxOffset)
            throw std::runtime_error("the size or place is out of range");
        return p;
    } catch (const std::exception& e) {
        Debug::LogWarning("Ignoring the window placement in " + path + ": " + e.what());
        return std::nullopt;
    }
}

void WindowPlacement::Save(const std::string& path, const WindowPlacement& p) {
    const nlohmann::ordered_json j = {
        {"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
    // The rename comes last, so a failed write leaves the previous placement in place.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump(2) << '\n';
        if (!out) {
            Debug::LogWarning("Cannot write the window placement to " + temp);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) Debug::LogWarning("Cannot write the window placement to " + path + ": " + ec.message());
}

}  // namespace hitch::platform
