#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace hitch::platform {

/// The developer console: named actions that a developer runs from a small in-game panel or
/// from the command line (`--console-action NAME`, repeatable). The panel opens with a key
/// only in development builds, or in any build started with `--console`: a shipped build
/// offers no gesture a player could stumble on, since an action may wipe the save.
class DebugConsole {
public:
    using Action = std::function<void()>;
    /// Told when the console opens or closes.
    using OpenListener = std::function<void(bool open)>;

    static constexpr KeyCode ToggleKey = KeyCode::Backquote;

    /// Adds a named action; throws std::invalid_argument for an empty name, an empty action
    /// or a name already registered. Returns an id for UnregisterAction.
    static int RegisterAction(std::string name, Action action);
    /// Unknown ids are ignored.
    static void UnregisterAction(int id);
    /// Names in registration order.
    static std::vector<std::string> ActionNames();
    static bool HasAction(const std::string& name);
    /// Runs the action; false when there is none of that name. An exception escaping the
    /// action is logged with the action's name and does not leave the console.
    static bool RunAction(const std::string& name);

    static bool IsOpen();
    /// Shows or removes the panel (DebugConsolePanel) in the running application.
    static void SetOpen(bool open);
    static void Toggle() { SetOpen(!IsOpen()); }
    /// Whether this build opens the panel with ToggleKey.
    static bool KeyToggleAvailable();
    static void SetOpenListener(OpenListener listener);

    /// Reads `--console` and `--console-action` from the running application and hooks the
    /// console into its frames (key toggle, actions asked for on the command line, which run
    /// in the first frame in which they are registered). Call once after Application::Initialise.
    static void Install();
    /// Command-line actions not yet run, in the order given.
    static std::vector<std::string> PendingActions();
    /// Forgets every action, the pending list and the hook (between tests).
    static void Reset();
};

}  // namespace hitch::platform
