#pragma once
#include <map>
#include <string>
#include <vector>
#include "platform/input/Input.h"

namespace hitch::platform {

/// Frame-stamped pointer events, read from and written to a small text format:
///
///     # comment
///     screen <width> <height>            pixels the positions refer to (optional)
///     dt <frame> <seconds>               delta time of that frame (recorded runs)
///     down <frame> <id> <x> <y>          pointer pressed  (pixels, origin bottom left)
///     move <frame> <id> <x> <y>
///     up <frame> <id> <x> <y>
///     key <frame> <name> down|up         key press or release, names as Input::KeyName
///
/// Frames count from 0 (the first frame of the run). Events of one frame keep their order.
struct InputScript {
    int screenWidth = 0, screenHeight = 0;
    std::map<int, std::vector<PointerEvent>> pointerEvents;
    std::map<int, std::vector<std::pair<KeyCode, bool>>> keyEvents;
    std::map<int, double> deltaTimes;

    /// Throws std::runtime_error naming the file and the line on bad input.
    static InputScript Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& sourceName);
    void Save(const std::string& path) const;
    std::string ToText() const;
    /// Queues frame's events into Input; positions scaled to the current screen size.
    void Feed(int frame, int screenW, int screenH) const;
};

}  // namespace hitch::platform
