#pragma once
#include <string>

#include "platform/math/Color.h"

namespace hitch::platform {

class Text;
class Transform;

/// Lines of the game's own failure messages (the start-up error screen, the error notice),
/// drawn with the system font alone, so that they show even when the game's assets do not load.
class MessageText {
public:
    static constexpr float Margin = 80;  ///< canvas units left and right of a line
    /// Breaks words longer than a line after a '/' where possible, else anywhere (whole UTF-8
    /// characters): the text wraps between words only, and a long file path is one word.
    static std::string BreakLongWords(const std::string& text);
    /// A wrapping line under `parent`'s top edge: `top` and `height` in canvas units, `size` the
    /// font size. It takes no touches.
    static Text* AddLine(Transform* parent, const std::string& text, float top, float height, float size,
                         Color color);
};

}  // namespace hitch::platform
