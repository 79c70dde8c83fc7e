#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "platform/math/Vector2.h"

namespace hitch::platform {

class Window;

/// Command-line options of the platform layer and tooling (the game itself has none).
struct AppConfig {
    bool headless = false;
    int frames = -1;                 ///< stop after this many frames; -1 runs until quit
    uint64_t seed = 1;               ///< seeds every random source
    double frameTime = 1.0 / 60.0;   ///< seconds per simulated frame in headless runs
    int width = 540, height = 960;   ///< logical window size (headless: pixels)
    std::string assetsDir;           ///< empty: next to the executable, or the source tree's
    std::string dataDir;             ///< empty: XDG data home
    std::string inputFile;           ///< pointer events to replay
    std::string recordFile;          ///< where a windowed run records its pointer events
    bool editor = false;             ///< editor behaviour (plain save, editor resource mode)
    bool quiet = false;              ///< no log lines on stderr
    std::vector<std::string> extra;  ///< options the platform does not know, for modules
    /// Value of "--name value" among the extra options, if given.
    std::optional<std::string> Option(const std::string& name) const;
    bool Flag(const std::string& name) const;
    /// All values of a repeatable "--name value" option.
    std::vector<std::string> Options(const std::string& name) const;
    /// Throws std::invalid_argument naming the first extra option no module asked for
    /// (through Option, Flag or Options): a typo must not run as if it were not there.
    void RejectUnclaimedOptions() const;

private:
    mutable std::set<std::string> claimed_;  ///< extra option names some module asked for
};

/// Parses argv; throws std::invalid_argument with a readable message on bad options.
AppConfig ParseCommandLine(int argc, const char* const* argv);

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

/// Owns the frame loop (see PlayerLoop) and the application services.
class Application {
public:
    explicit Application(AppConfig config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    /// Opens the window (or the headless backend). Throws std::runtime_error with a clear
    /// message when no display is available.
    void Initialise();
    /// Runs frames until Quit or the frame limit. Returns the exit code.
    int Run();
    /// Runs exactly one frame (tests and the browser, which calls once per display frame,
    /// drive the loop with it).
    void Step();
    /// True until Quit or the frame limit: what Run's loop asks before each frame.
    bool WantsMoreFrames() const;
    /// Shuts down and returns the exit code; what Run does after its last frame.
    int Finish();
    /// Ends the loop after the current frame.
    static void Quit(int exitCode = 0);
    /// The run goes on, but ends with this exit status unless it quits with a non-zero one:
    /// a failure a headless run meets is never reported as success.
    static void SetFailureExitCode(int exitCode);
    /// Delivers OnApplicationQuit, then destroys every scene. Run also does this at the end.
    void Shutdown();

    const AppConfig& Config() const { return config_; }
    Window* GetWindow() const { return window_.get(); }

    // Services
    static bool IsPlaying();
    static bool IsFocused();
    static bool IsQuitting();
    static bool IsEditor();
    static bool IsHeadless();
    static RuntimePlatform Platform();
    /// Makes Platform answer as another device would (tests of phone-only paths); empty
    /// restores the real answer.
    static void SetPlatformOverride(std::optional<RuntimePlatform> platform);
    static bool IsMobilePlatform();
    static std::string Version();
    /// Package identifier, e.g. "com.hitch.truckparking".
    static std::string Identifier();
    static std::string ProductName();
    /// Folder for the save file and logs (created on first use).
    static const std::string& PersistentDataPath();
    /// Folder that answers asset paths.
    static const std::string& AssetsPath();
    /// Stable per machine, never the raw machine id.
    static const std::string& DeviceUniqueIdentifier();
    /// Screen size in pixels (the drawable size of the window).
    static int ScreenWidth();
    static int ScreenHeight();
    /// Safe area in pixels, origin bottom left (the whole screen unless overridden).
    static void GetSafeArea(float& x, float& y, float& w, float& h);
    /// Simulates a device's safe area (a notch); a zero size clears the override.
    static void SetSafeAreaOverride(float x, float y, float w, float h);
    /// Opens a URL through the OS where the platform supports it.
    static void OpenURL(const std::string& url);

    /// Called when focus changes (before components hear of it).
    using FocusListener = std::function<void(bool)>;
    static int AddFocusListener(FocusListener listener);
    static void RemoveFocusListener(int id);

    /// Delivers a focus change to every active component (the window does this).
    void SetFocus(bool focused);

private:
    /// `--safe-area-inset TOP[,BOTTOM]`: pixels a notch and a home bar take from the screen.
    void ApplySafeAreaInsetOption();
    void RunFrame();
    void RunFixedSteps();

    AppConfig config_;
    std::unique_ptr<Window> window_;
    bool initialised_ = false;
    bool shutDown_ = false;
};

}  // namespace hitch::platform
