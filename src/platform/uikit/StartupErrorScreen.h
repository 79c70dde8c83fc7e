#pragma once
#include <string>

namespace hitch::platform {

/// The screen a player sees when the game cannot start: a plain full-screen message drawn
/// with the UI kit alone (the system font, no game assets), saying what failed and what may
/// help. Headless runs end with a non-zero exit instead of waiting on it.
class StartupErrorScreen {
public:
    static constexpr int SortingOrder = 32000;  ///< above every form and the console
    static constexpr int HeadlessExitCode = 3;
    static constexpr const char* Title = "The game could not start";
    static constexpr const char* Advice =
        "Reinstalling the game, or clearing its data in the system settings, may help.";

    /// Logs the failure and shows the message (once: a later failure only logs). `what`
    /// says what failed and names the file.
    static void Show(const std::string& what);
    /// Whether the screen was shown in this run.
    static bool Shown();
    /// The detail line on screen (empty until shown).
    static const std::string& Detail();
    /// Forgets the screen (tests).
    static void Reset();
};

}  // namespace hitch::platform
