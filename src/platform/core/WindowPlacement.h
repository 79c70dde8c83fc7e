#pragma once
#include <optional>
#include <string>

namespace hitch::platform {

/// Where the desktop window was and how big, kept between runs in a small file of the data
/// folder (not the save: it belongs to this computer's screen, not to the player's progress).
struct WindowPlacement {
    int x = 0, y = 0;           ///< screen points, top left
    int width = 0, height = 0;  ///< screen points
    bool fullscreen = false;

    static constexpr const char* FileName = "window.json";
    /// The stored placement, or none when the file is missing; a damaged file is reported as a
    /// warning naming it and ignored (the next save replaces it).
    static std::optional<WindowPlacement> Load(const std::string& path);
    /// Writes the file whole; a failure is a warning, never fatal.
    static void Save(const std::string& path, const WindowPlacement& placement);
};

}  // namespace hitch::platform
