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
///     wheel <frame> <x> <y> <notches>    mouse wheel at (x, y); notches > 0 away from the user
///     key <frame> <name> down|up         key press or release, names as Input::KeyName
///     focus <frame> lost|gained          the application loses or regains focus
///     quit <frame>                       the user closes the game
///
/// Frames count from 0 (the first frame of the run). Events of one frame keep their order.
struct InputScript {
    int screenWidth = 0, screenHeight = 0;
    std::map<int, std::vector<PointerEvent>> pointerEvents;
    std::map<int, std::vector<std::pair<KeyCode, bool>>> keyEvents;
    std::map<int, double> deltaTimes;
    std::map<int, std::vector<bool>> focusEvents;  ///< true: gained
    int quitFrame = -1;

    /// Throws std::runtime_error naming the file and the line on bad input.
    static InputScript Load(const std::string& path);
    static InputScript Parse(const std::string& text, const std::string& sourceName);
    void Save(const std::string& path) const;
    std::string ToText() const;
    /// Queues the frame's pointer and key events into Input; positions scaled from the
    /// recorded screen size to the current one.
    void Feed(int frame, int screenW, int screenH) const;
    /// Last frame that has an event of any kind, -1 when empty.
    int LastFrame() const;
};

}  // namespace hitch::platform
