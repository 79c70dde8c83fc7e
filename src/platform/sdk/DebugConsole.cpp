/*
 * Keeps a process-wide list of named actions and runs them by name, either from the on-screen
 * panel or from a list of names given on the command line. Install adds a per-frame hook that
 * handles the keys, puts the panel back when it has gone while the console is open, and then tries
 * the pending names. The functions share one static state without a lock, so they belong on the
 * thread that runs the player loop. Reset puts that state back to its initial values.
 */
#include "platform/sdk/DebugConsole.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/sdk/DebugConsolePanel.h"

namespace hitch::platform {

namespace {

// Waiting this long for a command-line action is worth a word in the log.
constexpr int kPendingWarningFrames = 600;

struct Entry {
    int id;
    std::string name;
    DebugConsole::Action action;
};

struct ConsoleState {
    std::vector<Entry> actions;
    std::vector<std::string> pending;
    DebugConsole::OpenListener listener;
    // Goes up with each registration, so an id is not reused until Reset.
    int nextId = 1;
    // Zero means that no hook is installed.
    int hookId = 0;
    int installFrame = 0;
    bool warned = false;
    bool open = false;
    Ref<DebugConsolePanel> panel;
};

ConsoleState& C() {
    static ConsoleState state;
    return state;
}

// Goes through the pending names once per frame. A name whose action is not registered yet keeps
// its place while later ones may overtake it: with "a" unknown and "b" known, "b" runs now and "a"
// waits.
void RunPending() {
    ConsoleState& c = C();
    for (size_t i = 0; i < c.pending.size();) {
        if (!DebugConsole::HasAction(c.pending[i])) {
            ++i;
            continue;
        }
        // Copied and erased before the action runs: erasing would invalidate a reference into the
        // list, and an action that throws is not started again next frame. The index stays put
        // because the next name moves into this place.
        const std::string name = c.pending[i];
        c.pending.erase(c.pending.begin() + static_cast<std::ptrdiff_t>(i));
        Debug::Log("Debug console: running '" + name + "' (command line)");
        DebugConsole::RunAction(name);
    }
    // Counted from Install: installed at frame 10, the error comes at frame 610 at the earliest,
    // and the flag keeps it from being repeated each frame.
    if (!c.pending.empty() && !c.warned && Time::FrameCount() - c.installFrame >= kPendingWarningFrames) {
        // The game registers its actions while it starts; one still unknown by now is a
        // mistake on the command line.
        c.warned = true;
        std::string known;
        for (auto& e : c.actions) known += (known.empty() ? "" : ", ") + e.name;
        for (auto& name : c.pending)
            Debug::LogError("--console-action: no action named '" + name +
                            "' (known: " + (known.empty() ? "none" : known) + ")");
        Application::Quit(2);
    }
}

// The panel lives in the scene that was active when it opened; it comes back if that
// scene goes away while the console is open.
void ShowPanel(bool show) {
    ConsoleState& c = C();
    if (show && !c.panel && Application::Current()) c.panel = DebugConsolePanel::Create();
    if (!show && c.panel) {
        Object::Destroy(c.panel->GetGameObject());
        c.panel.Reset();
    }
}

void Frame() {
    if (DebugConsole::KeyToggleAvailable() && Input::GetKeyDown(DebugConsole::ToggleKey))
        DebugConsole::Toggle();
    else if (C().open && Input::GetKeyDown(KeyCode::Escape))
        DebugConsole::SetOpen(false);
    if (C().open && !C().panel) ShowPanel(true);
    RunPending();
}

}  // namespace

int DebugConsole::RegisterAction(std::string name, Action action) {
    if (name.empty()) throw std::invalid_argument("A debug console action needs a name");
    if (!action) throw std::invalid_argument("The debug console action '" + name + "' has nothing to run");
    // Lookup is by name, so a second action of the same name could not be reached.
    if (HasAction(name))
        throw std::invalid_argument("A debug console action named '" + name + "' already exists");
    ConsoleState& c = C();
    const int id = c.nextId++;
    c.actions.push_back({id, std::move(name), std::move(action)});
    return id;
}

void DebugConsole::UnregisterAction(int id) {
    std::erase_if(C().actions, [id](const Entry& e) { return e.id == id; });
}

std::vector<std::string> DebugConsole::ActionNames() {
    std::vector<std::string> names;
    for (auto& e : C().actions) names.push_back(e.name);
    return names;
}

bool DebugConsole::HasAction(const std::string& name) {
    auto& a = C().actions;
    return std::any_of(a.begin(), a.end(), [&](const Entry& e) { return e.name == name; });
}

bool DebugConsole::RunAction(const std::string& name) {
    auto& a = C().actions;
    auto it = std::find_if(a.begin(), a.end(), [&](const Entry& e) { return e.name == name; });
    if (it == a.end()) return false;
    Action action = it->action;  // the action may unregister itself
    try {
        action();
    } catch (const std::exception& e) {
        Debug::LogException(e, "debug console action '" + name + "'");
    } catch (...) {
        Debug::LogException(std::current_exception(), "debug console action '" + name + "'");
    }
    return true;
}

bool DebugConsole::IsOpen() {
    return C().open;
}

void DebugConsole::SetOpen(bool open) {
    ConsoleState& c = C();
    // Setting the current state again does nothing, so the listener hears of changes only. The
    // flag is set before the listener is called, which therefore sees the new value through
    // IsOpen.
    if (c.open == open) return;
    c.open = open;
    ShowPanel(open);
    if (c.listener) c.listener(open);
}

bool DebugConsole::KeyToggleAvailable() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void DebugConsole::SetOpenListener(OpenListener listener) {
    C().listener = std::move(listener);
}

void DebugConsole::Install() {
    ConsoleState& c = C();
    // A repeated Install replaces the earlier hook, so Frame does not run twice per frame.
    if (c.hookId) PlayerLoop::RemoveHook(c.hookId);
    c.hookId = PlayerLoop::AddHook(LoopStage::UIInput, "DebugConsole", Frame);
    c.installFrame = Time::FrameCount();
    c.warned = false;
    if (Application* app = Application::Current()) {
        const AppConfig& config = app->Config();
        for (auto& name : config.Options("--console-action")) c.pending.push_back(name);
        if (config.Flag("--console")) SetOpen(true);
    }
}

std::vector<std::string> DebugConsole::PendingActions() {
    return C().pending;
}

void DebugConsole::Reset() {
    ConsoleState& c = C();
    if (c.hookId) PlayerLoop::RemoveHook(c.hookId);
    // The panel goes before the state that refers to it is overwritten. This bypasses SetOpen, so
    // the listener is not told.
    ShowPanel(false);
    c = ConsoleState();
}

}  // namespace hitch::platform
