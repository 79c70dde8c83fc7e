/*
 * Runs the program from start to exit: it prepares folders, device id, input replay and window,
 * then drives frames in a fixed order of input, time, fixed steps, updates, rendering and
 * clean-up. Per-run state lives in one process-wide Services object, which the static queries read
 * and each new Application replaces. Run loops until a quit request or the frame limit, while Step
 * runs single frames; both initialise on demand. Shutdown tears down once, whether reached through
 * Finish or the destructor.
 */
#include "platform/core/Application.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/DeviceIdentity.h"
#include "platform/core/HeadlessWindow.h"
#include "platform/core/ObjectRuntime.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Random.h"
#include "platform/core/SdlWindow.h"
#include "platform/core/Time.h"
#include "platform/core/UrlOpener.h"
#include "platform/core/WindowPlacement.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

namespace hitch::platform {

namespace fs = std::filesystem;

namespace {

constexpr float kHeadlessPixelScale = 2.0f;  // 540 x 960 points give a 1080 x 1920 phone screen

// The defaults here are the state a new Application starts from, as its constructor assigns a
// fresh object. The values outlive the Application, so its exit codes can still be read after
// Shutdown.
struct Services {
    Application* current = nullptr;
    bool playing = false;
    bool focused = true;
    bool quitting = false;
    bool quitRequested = false;
    bool editor = false;
    bool headless = false;
    int exitCode = 0;
    int failureExitCode = 0;
    std::string dataPath;
    std::string assetsPath;
    std::string deviceId;
    // x, y, width and height in pixels; a width or height of 0 means no override.
    float safeArea[4] = {0, 0, 0, 0};
    std::vector<std::pair<int, Application::FocusListener>> focusListeners;
    int nextListenerId = 1;
    InputScript replay;
    bool hasReplay = false;
    InputScript recording;
    double lastRealFrame = 0;
};

Services& S() {
    static Services s;
    return s;
}

// Tries XDG_DATA_HOME, then HOME, then the temporary folder. A variable that is set but empty
// counts as unset, or the path would become relative to the working directory.
std::string DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "Hitch").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "Hitch").string();
    return (fs::temp_directory_path() / "Hitch").string();
}

// Looks relative to the executable, so the working directory does not matter. A candidate counts
// only if it holds a Game folder, which rules out unrelated folders named assets. If neither fits,
// or the link cannot be read, the folder fixed at build time is used.
std::string DefaultAssetsPath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside / "Game", ec)) return beside.string();
        // Installed: <prefix>/bin/hitch finds <prefix>/share/hitch/assets.
        fs::path installed = exe.parent_path().parent_path() / "share" / "hitch" / "assets";
        if (fs::is_directory(installed / "Game", ec)) return installed.string();
    }
    return HITCH_SOURCE_ASSETS_DIR;
}

// "TOP" or "TOP,BOTTOM": whole pixels, 0 or more.
std::pair<int, int> ParseInset(const std::string& text) {
    const auto number = [&text](const std::string& part) {
        int value = -1;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The end check rejects trailing text such as "12px", and the sign check is needed because
        // from_chars accepts a minus.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || value < 0)
            throw std::invalid_argument(
                "--safe-area-inset expects TOP or TOP,BOTTOM in pixels (0 or more), got '" + text + "'");
        return value;
    };
    const size_t comma = text.find(',');
    // "80,40" gives top 80 and bottom 40, "80" alone a bottom of 0. In "1,2,3" the second part is
    // "2,3", which fails as a number.
    if (comma == std::string::npos) return {number(text), 0};
    return {number(text.substr(0, comma)), number(text.substr(comma + 1))};
}

}  // namespace

// Needs the window, as the insets are checked against its pixel height.
void Application::ApplySafeAreaInsetOption() {
    if (!config_.Flag("--safe-area-inset")) return;
    const std::optional<std::string> text = config_.Option("--safe-area-inset");
    if (!text) throw std::invalid_argument("--safe-area-inset needs TOP or TOP,BOTTOM in pixels");
    const auto [top, bottom] = ParseInset(*text);
    const int height = window_->DrawableHeight();
    if (top + bottom >= height)
        throw std::invalid_argument("--safe-area-inset " + *text + " leaves nothing of a screen " +
                                    std::to_string(height) + " pixels high");
    // The rectangle is measured from the bottom edge, so the bottom inset becomes y: 80,40 on a
    // screen 1920 high gives y 40 and height 1800.
    SetSafeAreaOverride(0, static_cast<float>(bottom), static_cast<float>(window_->DrawableWidth()),
                        static_cast<float>(height - top - bottom));
}

Application::Application(AppConfig config) : config_(std::move(config)) {
    // Checked before anything is reset, so a refused second Application leaves the running one
    // untouched.
    if (S().current) throw std::logic_error("Only one Application can exist at a time");
    Services& s = S();
    // Drops what an earlier Application left behind, including its focus listeners, quit flags and
    // resolved paths.
    s = Services();
    s.current = this;
    s.editor = config_.editor;
    s.headless = config_.headless;
    auto& ts = TimeState::Get();
    ts.simulated = config_.headless;
    ts.Reset();
    Random::InitState(config_.seed);
    Input::Reset();
    Debug::SetQuiet(config_.quiet);
}

// Shuts down while current is still set, so objects that are told to quit or destroyed can still
// reach the application.
Application::~Application() {
    Shutdown();
    Debug::SetErrorLogFile({});
    S().current = nullptr;
}

Application* Application::Current() {
    return S().current;
}

// Does its work once. The flag is set at the very end, so after an exception Shutdown skips the
// teardown of things that were never built. The data folder comes first because the error log,
// device id and window placement use it.
void Application::Initialise() {
    if (initialised_) return;
    Services& s = S();
    s.dataPath = config_.dataDir.empty() ? DefaultDataPath() : config_.dataDir;
    std::error_code ec;
    fs::create_directories(s.dataPath, ec);
    if (ec) throw std::runtime_error("Cannot create the data folder " + s.dataPath + ": " + ec.message());
    Debug::SetErrorLogFile((fs::path(s.dataPath) / "error.log").string());
    s.assetsPath = config_.assetsDir.empty() ? DefaultAssetsPath() : config_.assetsDir;
    if (s.assetsPath.empty())
        throw std::runtime_error(
            "No assets folder: none beside the executable or in ../share/hitch/assets; use --assets DIR");
    if (!fs::is_directory(s.assetsPath, ec))
        throw std::runtime_error("The assets folder " + s.assetsPath + " does not exist");
    s.deviceId = DeviceIdentity::Resolve(s.dataPath, Identifier());

    if (!config_.inputFile.empty()) {
        if (fs::is_directory(config_.inputFile, ec))
            throw std::invalid_argument("--input expects a file, but " + config_.inputFile + " is a folder");
        s.replay = InputScript::Load(config_.inputFile);
        s.hasReplay = true;
        // A headless replay ends with its script unless told how long to run.
        const int last = s.replay.LastFrame();
        // Frames count from 0, so a script ending at frame 99 runs 100 frames. The limit test
        // keeps last + 1 from overflowing.
        if (config_.headless && config_.frames < 0 && last < std::numeric_limits<int>::max())
            config_.frames = last + 1;
    }
    if (config_.headless) {
        // Sizes in the configuration are points: a width of 540 becomes 1080 pixels.
        int pixelWidth = static_cast<int>(std::lround(config_.width * kHeadlessPixelScale));
        int pixelHeight = static_cast<int>(std::lround(config_.height * kHeadlessPixelScale));
        float pixelScale = kHeadlessPixelScale;
        // A replay draws on the pixels it was recorded on when the window has the recorded
        // shape (a desktop window has other pixels per point than a phone): the game's
        // screen-space maths rounds differently for positions scaled to another grid, and a
        // drive would steer apart from the one recorded.
        const InputScript& r = s.replay;
        // Compares the shapes by cross-multiplying, which avoids the rounding of a division, in 64
        // bits to avoid overflow: 1080 x 1920 matches 540 x 960, since 1080 * 960 equals 1920 *
        // 540.
        if (s.hasReplay && r.screenWidth > 0 && r.screenHeight > 0 && config_.width > 0 &&
            int64_t{r.screenWidth} * config_.height == int64_t{r.screenHeight} * config_.width) {
            pixelWidth = r.screenWidth;
            pixelHeight = r.screenHeight;
            pixelScale = static_cast<float>(r.screenWidth) / static_cast<float>(config_.width);
        }
        window_ = std::make_unique<HeadlessWindow>(pixelWidth, pixelHeight, pixelScale);
    } else {
        window_ = std::make_unique<SdlWindow>(ProductName(), config_.width, config_.height,
                                              (fs::path(s.dataPath) / WindowPlacement::FileName).string());
        Debug::Log("Rendering with " + window_->ContextDescription());
    }
    ApplySafeAreaInsetOption();
    // Stored with the recording so that a later headless replay can choose the same pixel grid.
    s.recording.screenWidth = window_->DrawableWidth();
    s.recording.screenHeight = window_->DrawableHeight();
    s.lastRealFrame = TimeState::RealClockSeconds();
    s.playing = true;
    initialised_ = true;
}

int Application::Run() {
    Initialise();
    while (WantsMoreFrames()) RunFrame();
    return Finish();
}

// A negative frame count means no limit. The count rises at the end of each frame, so a limit of
// 100 runs frames 0 to 99.
bool Application::WantsMoreFrames() const {
    return !S().quitRequested && (config_.frames < 0 || TimeState::Get().frameCount < config_.frames);
}

// Shuts down before reading the codes, so a failure reported during teardown still counts. A
// non-zero code from Quit wins; after Quit(0) a recorded failure code is returned instead.
int Application::Finish() {
    Shutdown();
    return S().exitCode != 0 ? S().exitCode : S().failureExitCode;
}

// Runs one frame regardless of the frame limit or a quit request; the caller decides when to stop.
void Application::Step() {
    Initialise();
    RunFrame();
}

// Just leaves a request: the current frame runs to its end, and WantsMoreFrames then ends the
// loop.
void Application::Quit(int exitCode) {
    S().quitRequested = true;
    S().exitCode = exitCode;
}

void Application::SetFailureExitCode(int exitCode) {
    // The first failure is kept, so later ones cannot hide it.
    if (S().failureExitCode == 0) S().failureExitCode = exitCode;
}

void Application::SetFocus(bool focused) {
    Services& s = S();
    // Repeated reports of the same state, from the window or a replay, reach no listener twice.
    if (s.focused == focused) return;
    s.focused = focused;
    // Input is released before the listeners run, so they do not see keys or pointers still held.
    if (!focused) Input::ReleaseAll();
    auto listeners = s.focusListeners;  // a listener may remove itself
    // Runs over the copy, so a listener removed by another one during this round is still called
    // once more.
    for (auto& [id, listener] : listeners) listener(focused);
    ObjectRuntime::Get().DeliverFocus(focused);
}

void Application::RunFrame() {
    Services& s = S();
    auto& ts = TimeState::Get();
    auto& rt = ObjectRuntime::Get();
    // Taken once, because replay and recording must look up the same number throughout the frame;
    // the counter moves on at the very end.
    const int frame = ts.frameCount;

    // 1. OS events (or the replay), applied to this frame's input state.
    if (s.hasReplay) {
        if (auto it = s.replay.focusEvents.find(frame); it != s.replay.focusEvents.end())
            for (bool gained : it->second) SetFocus(gained);
        s.replay.Feed(frame, window_->DrawableWidth(), window_->DrawableHeight());
        // The quit frame loses focus first, as on a real exit, and still runs through to its end.
        if (frame == s.replay.quitFrame) {
            SetFocus(false);
            Quit(0);
        }
    }
    window_->PollEvents(*this);
    Input::BeginFrame();
    PlayerLoop::Run(LoopStage::PollInput);

    // 2. Events fired during the previous frame.
    PlayerLoop::Run(LoopStage::DeliverEvents);

    // 3. Time.
    double dt = config_.frameTime;
    if (s.hasReplay) {
        // Recorded frame times make a replay independent of the machine's speed; a frame without
        // one uses the configured time.
        if (auto it = s.replay.deltaTimes.find(frame); it != s.replay.deltaTimes.end()) dt = it->second;
    } else if (!ts.simulated) {
        const double now = TimeState::RealClockSeconds();
        // The first frame has no predecessor to measure from, so it takes the configured time.
        dt = frame == 0 ? config_.frameTime : now - s.lastRealFrame;
        s.lastRealFrame = now;
    }
    // Caps the step after a long stall, so that the game slows down instead of jumping ahead.
    dt = std::min(dt, static_cast<double>(Time::MaximumDeltaTime));
    // Records after the cap and after input has begun its frame, so that the file holds the time
    // step and events this frame really used.
    if (!config_.recordFile.empty()) {
        s.recording.deltaTimes[frame] = dt;
        for (const PointerEvent& e : Input::FrameEvents()) s.recording.pointerEvents[frame].push_back(e);
    }
    ts.unscaledDeltaTime = static_cast<float>(dt);
    // Scaled time slows or stops with timeScale while unscaled time runs on: a frame of 0.02 s at
    // scale 0.5 adds 0.01 to time and 0.02 to unscaledTime.
    ts.deltaTime = static_cast<float>(dt * ts.timeScale);
    ts.unscaledTime += dt;
    ts.time += ts.deltaTime;
    ts.simulatedClock += dt;

    // 4. Fixed steps.
    rt.RunStarts();
    // Follows RunStarts, so that objects waiting to start do so before their first fixed update.
    RunFixedSteps();

    // 5.-6. UI input, services, scripts, async continuations, tweens.
    PlayerLoop::Run(LoopStage::UIInput);
    PlayerLoop::Run(LoopStage::FrameworkUpdate);
    // Starts run again here for objects created since the first pass, by fixed steps or by the
    // stages above, ahead of this frame's update.
    rt.RunStarts();
    rt.RunUpdate();
    PlayerLoop::Run(LoopStage::AsyncResume);
    PlayerLoop::Run(LoopStage::TweenUpdate);

    // 7. Late pass and cameras.
    rt.RunLateUpdate();
    PlayerLoop::Run(LoopStage::CameraBrain);

    // 8. Render.
    PlayerLoop::Run(LoopStage::Render);
    window_->Present();

    // 9. Release what was destroyed.
    rt.ProcessDestroyed();
    PlayerLoop::Run(LoopStage::EndOfFrame);
    // Comes last, so that all stages of a frame see the same number.
    ++ts.frameCount;
}

// Banks scaled frame time and spends it in equal steps. With a step of 0.02, a frame of 0.05 runs
// two steps and banks 0.01; the next such frame has 0.06 and runs three, if the limit per frame
// allows.
void Application::RunFixedSteps() {
    auto& ts = TimeState::Get();
    auto& rt = ObjectRuntime::Get();
    if (ts.timeScale <= 0) return;  // paused: no steps and nothing banked
    ts.fixedAccumulator += ts.deltaTime;
    const double step = ts.fixedDeltaTime;
    int steps = 0;
    // A tolerance keeps a frame time equal to the step from drifting into zero-step frames.
    while (ts.fixedAccumulator >= step - 1e-7 && steps < Time::MaxFixedStepsPerFrame) {
        // Marks the time during which fixed updates and physics run; it is cleared after each
        // step, so the rest of the frame sees it false.
        ts.inFixedStep = true;
        ts.fixedTime += step;
        rt.RunFixedUpdate();
        PlayerLoop::Run(LoopStage::PhysicsStep);
        ts.inFixedStep = false;
        ts.fixedAccumulator -= step;
        ++steps;
    }
    // Steps beyond the limit are dropped, or each slow frame would leave the next one more work.
    // The fraction is kept: 0.07 left with a step of 0.02 becomes 0.01.
    if (ts.fixedAccumulator >= step)
        ts.fixedAccumulator = std::fmod(ts.fixedAccumulator, step);  // too far behind
    // The tolerance can let a step run slightly early and leave a tiny negative rest.
    if (ts.fixedAccumulator < 0) ts.fixedAccumulator = 0;
}

// The first call does the work and later ones return. Without a finished Initialise there is
// nothing to tear down, so it just marks itself done.
void Application::Shutdown() {
    if (shutDown_ || !initialised_) {
        shutDown_ = true;
        return;
    }
    shutDown_ = true;
    Services& s = S();
    // Set before anything is notified, so that quit handlers and destructors can already see
    // IsQuitting.
    s.quitting = true;
    ObjectRuntime::Get().DeliverQuit();
    // Objects go while the window still exists, since they may hold resources of its rendering
    // context.
    ObjectRuntime::Get().DestroyEverything();
    if (!config_.recordFile.empty()) {
        // A failed save is logged and not passed on: Shutdown also runs from the destructor, where
        // an escaping exception would end the program.
        try {
            s.recording.Save(config_.recordFile);
            Debug::Log("Recorded input to " + config_.recordFile);
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        }
    }
    s.playing = false;
    window_.reset();
}

bool Application::IsPlaying() {
    return S().playing;
}
bool Application::IsFocused() {
    return S().focused;
}
bool Application::IsQuitting() {
    return S().quitting;
}
bool Application::IsEditor() {
    return S().editor;
}
bool Application::IsHeadless() {
    return S().headless;
}

namespace {
// Kept apart from Services, so an override set before an Application is constructed survives the
// reset in its constructor.
std::optional<RuntimePlatform>& PlatformOverride() {
    static std::optional<RuntimePlatform> value;
    return value;
}
}  // namespace

void Application::SetPlatformOverride(std::optional<RuntimePlatform> platform) {
    PlatformOverride() = platform;
}

RuntimePlatform Application::Platform() {
    // The override wins over the platform chosen at build time, so IsMobilePlatform follows it
    // too.
    if (PlatformOverride()) return *PlatformOverride();
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

bool Application::IsMobilePlatform() {
    RuntimePlatform p = Platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string Application::Version() {
    return HITCH_VERSION;
}
std::string Application::Identifier() {
    return "com.hitch.truckparking";
}
std::string Application::ProductName() {
    return "Hitch";
}

const std::string& Application::PersistentDataPath() {
    Services& s = S();
    // Fills the path on demand for callers that come before Initialise, which later replaces it
    // with its own choice.
    if (s.dataPath.empty()) {
        s.dataPath = DefaultDataPath();
        std::error_code ec;
        fs::create_directories(s.dataPath, ec);
    }
    return s.dataPath;
}

const std::string& Application::AssetsPath() {
    Services& s = S();
    if (s.assetsPath.empty()) s.assetsPath = DefaultAssetsPath();
    return s.assetsPath;
}

const std::string& Application::DeviceUniqueIdentifier() {
    Services& s = S();
    // Resolved on first use when Initialise has not done so; going through PersistentDataPath
    // makes sure the folder has been chosen first.
    if (s.deviceId.empty()) s.deviceId = DeviceIdentity::Resolve(PersistentDataPath(), Identifier());
    return s.deviceId;
}

int Application::ScreenWidth() {
    Application* a = Current();
    // Without a window, before Initialise or after Shutdown, a portrait screen of 1080 x 1920 is
    // assumed, so layout code still gets usable numbers.
    return a && a->window_ ? a->window_->DrawableWidth() : 1080;
}

int Application::ScreenHeight() {
    Application* a = Current();
    return a && a->window_ ? a->window_->DrawableHeight() : 1920;
}

void Application::GetSafeArea(float& x, float& y, float& w, float& h) {
    const float* o = S().safeArea;
    // An override needs a positive width and height, so setting four zeros brings back the full
    // screen.
    if (o[2] > 0 && o[3] > 0) {
        x = o[0], y = o[1], w = o[2], h = o[3];
        return;
    }
    x = 0, y = 0, w = static_cast<float>(ScreenWidth()), h = static_cast<float>(ScreenHeight());
}

void Application::SetSafeAreaOverride(float x, float y, float w, float h) {
    float* o = S().safeArea;
    o[0] = x, o[1] = y, o[2] = w, o[3] = h;
}

void Application::OpenURL(const std::string& url) {
    UrlOpener::Open(url);
}

int Application::AddFocusListener(FocusListener listener) {
    Services& s = S();
    // Ids rise and are not reused while this Application's state lasts, so a late removal cannot
    // hit a listener added afterwards.
    const int id = s.nextListenerId++;
    s.focusListeners.emplace_back(id, std::move(listener));
    return id;
}

void Application::RemoveFocusListener(int id) {
    // An unknown id, or one already removed, matches nothing and changes nothing.
    std::erase_if(S().focusListeners, [id](auto& p) { return p.first == id; });
}

}  // namespace hitch::platform
