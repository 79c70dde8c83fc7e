#pragma once
#include <string>

namespace hitch::platform {

/// A strip across the top of the screen telling the player of a failure the game plays on
/// through (a save that could not be written), drawn with the UI kit alone like the start-up
/// error screen. It takes no touches, so play goes on below it. Showing it again replaces its
/// text; it stays until hidden.
class ErrorNotice {
public:
    static constexpr int SortingOrder = 31000;  ///< above every form, below the start-up error screen

    /// Logs `title` and `detail` as an error and shows them.
    static void Show(const std::string& title, const std::string& detail);
    static void Hide();
    /// Whether the strip is up.
    static bool Shown();
    /// The detail line on screen (empty while hidden).
    static const std::string& Detail();
};

}  // namespace hitch::platform
