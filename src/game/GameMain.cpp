#include "game/GameMain.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "camera/CameraComponents.h"
#include "camera/UICamera.h"
#include "camera/UICameraRenderFeature.h"
#include "data/GameDataSystem.h"
#include "data/SettingsTypes.h"
#include "flow/GameProcedure.h"
#include "flow/ProcedureLaunch.h"
#include "game/StateHashRecorder.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/framework/FormService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/DebugConsole.h"
#include "platform/tooling/Autopilot.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/UIRenderer.h"
#include "platform/vcam/VirtualCameraComponents.h"
#include "runtime/Framework.h"
#include "runtime/LightweightMonoManager.h"
#include "runtime/SystemManager.h"
#include "scene/SceneComponents.h"
#include "ui/CustomUIFormHelper.h"
#include "ui/GameFormComponents.h"
#include "ui/UIComponents.h"
#include "util/GameLayers.h"
#include "util/TakeScreenShot.h"
#include "util/TakeTransparentScreenShot.h"
#include "vehicle/VehicleComponents.h"

namespace hitch {

using namespace platform;

namespace {

constexpr int kUILayer = GameLayers::kUI;

const char* const kUsage =
    "usage: hitch [--headless] [--frames N] [--seed S] [--frame-time SECONDS] [--size WxH]\n"
    "             [--assets DIR] [--data-dir DIR] [--input FILE] [--record FILE] [--editor] [--quiet]\n"
    "             [--screenshot FILE --screenshot-frame N]... [--debug-draw] [--console] [--console-action "
    "NAME]...\n"
    "             [--autopilot [drive|crash|advise]] [--state-hash FILE] [--state-trace FILE] [--level N]\n"
    "             [--safe-area-inset TOP[,BOTTOM]]\n"
    "  --screenshot FILE --screenshot-frame N  write the picture of frame N (0 is the first) to a PNG;\n"
    "                                          repeatable; with --headless it renders off-screen\n"
    "  --console                               open the developer console (the ` key toggles it in\n"
    "                                          development builds)\n"
    "  --console-action NAME                   run a console action once the game registers it\n"
    "  --autopilot [drive|crash|advise]        the game drives itself through the on-screen controls\n"
    "                                          (crash: into the nearest wall; advise: it only says\n"
    "                                          which touches to make, for the browser test to make)\n"
    "  --state-hash FILE                       write a hash of the simulation every 60 frames\n"
    "  --state-trace FILE                      write that hash and every value it covers, each frame\n"
    "  --level N                               play level N first, whatever the save holds\n"
    "  --safe-area-inset TOP[,BOTTOM]          pixels of the screen a notch (and a home bar) cover\n";

}  // namespace

// Asset files name these classes; every module's registration is made here, once, before
// the first load. Each call is idempotent.
void RegisterGameComponents() {
    Physics::RegisterComponents();       // rigid bodies, colliders, joints
    RenderSystem::RegisterComponents();  // cameras, meshes, lights, particles
    Audio::RegisterComponents();         // audio sources and listeners
    RegisterVirtualCameraComponents();   // virtual cameras, brain, mixing camera, impulses
    CameraComponents::Register();        // the game camera rig and its controllers
    RegisterSettingsTypes();             // the settings records of every subsystem
    RegisterSceneComponents();           // scene parameters and scene elements
    VehicleComponents::Register();       // wheel controllers, truck and trailer logic
    UIComponents::Register();            // the UI kit, the shell forms and the widgets
    GameFormComponents::Register();      // the result, rating and guide forms
    ComponentRegistry::Register<TakeScreenShot>();
    ComponentRegistry::Register<TakeTransparentScreenShot>();
}

// The order is fixed here and nowhere else. Each object is created (and its Awake run) in
// turn, and the engine calls their frame updates in this same order:
// 1. Framework: activates the framework; at its first frame it looks up the services and
//    starts the procedure machine at the launch procedure handed to it here, which enters
//    the graph.
// 2. LightweightMonoManager: must exist before any lightweight component or forced behaviour.
// 3. SystemManager: a lightweight behaviour, so it comes after the manager.
// 4. GameProcedure: the graph runner, which the launch procedure needs at the first frame.
// 5. UICamera and EventSystem: every form's canvas takes the UI camera as its world camera,
//    and the event system turns pointer input into UI events.
// 6. The developer screenshot tools, on desktops only (phones have no keys for them): F12
//    takes the screen, Shift+F12 the level camera with a transparent background.
void BuildStartScene() {
    GameObject::Create("Framework")
        ->AddComponent<Framework>()
        ->SetEntranceProcedure(std::make_unique<ProcedureLaunch>());
    GameObject::Create("LightweightMonoManager")->AddComponent<LightweightMonoManager>();
    GameObject::Create("SystemManager")->AddComponent<SystemManager>();
    GameObject::Create("GameProcedure")->AddComponent<GameProcedure>();
    FrameworkServices::Get<FormService>()->SetHelper(std::make_unique<CustomUIFormHelper>());
    GameObject* uiCamera = GameObject::Create("UICamera");
    uiCamera->SetLayer(kUILayer);
    uiCamera->GetTransform()->SetPosition({0, 0, -1000});
    auto* camera = uiCamera->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::Depth);  // over the level picture
    camera->SetCullingMask(1u << kUILayer);
    camera->SetFarClipPlane(1001);
    camera->SetDepth(100);
    // Below native size the level is drawn off-screen; this pass puts it under the UI.
    UICameraRenderFeature::EnsureOn(camera);
    uiCamera->AddComponent<UICamera>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    if (!Application::IsMobilePlatform()) {
        GameObject* tools = GameObject::Create("ScreenShotTools");
        auto* screen = tools->AddComponent<TakeScreenShot>();
        screen->mTakeKey = KeyCode::F12;
        auto* transparent = tools->AddComponent<TakeTransparentScreenShot>();
        transparent->mTakeKey = KeyCode::F12;
        transparent->mShift = true;
    }
}

bool StartAutopilot(const AppConfig& config) {
    if (!config.Flag("--autopilot")) return false;
    const std::optional<std::string> mode = config.Option("--autopilot");
    if (mode && *mode != "drive" && *mode != "crash" && *mode != "advise")
        throw std::invalid_argument("--autopilot expects drive, crash or advise, got '" + *mode + "'");
    Autopilot::Settings settings;
    settings.mode = mode && *mode == "crash" ? Autopilot::Mode::Crash : Autopilot::Mode::Drive;
    settings.advise = mode && *mode == "advise";
    GameObject::Create("Autopilot")->AddComponent<Autopilot>()->Configure(settings);
    return true;
}

bool StartStateHashRecorder(const AppConfig& config) {
    bool started = false;
    for (const char* option : {"--state-hash", "--state-trace"}) {
        if (!config.Flag(option)) continue;
        const std::optional<std::string> path = config.Option(option);
        if (!path) throw std::invalid_argument(std::string(option) + " needs a file");
        const bool trace = std::string_view(option) == "--state-trace";
        GameObject::Create("StateHashRecorder")
            ->AddComponent<StateHashRecorder>()
            ->Configure(*path, trace ? 1 : StateHashRecorder::kDefaultInterval, trace);
        started = true;
    }
    return started;
}

bool ApplyStartLevel(const AppConfig& config) {
    if (!config.Flag("--level")) return false;
    const std::optional<std::string> text = config.Option("--level");
    int32_t level = 0;
    const char* end = text ? text->data() + text->size() : nullptr;
    if (!text || std::from_chars(text->data(), end, level).ptr != end || level < 1)
        throw std::invalid_argument("--level expects a level number, 1 or more, got '" + text.value_or("") +
                                    "'");
    GameDataSystem::SetStartLevel(level);
    return true;
}

struct GameSession::Parts {
    explicit Parts(const AppConfig& config) : app(config) {
        app.Initialise();
        RegisterGameComponents();
        render = std::make_unique<RenderSystem>(app);
        uiRenderer = std::make_unique<UIRenderer>(*render);
    }
    ~Parts() {
        // The loop has ended (Finish) or an error cut it short: the window goes before the
        // renderers, as at the end of Run.
        app.Shutdown();
        uiRenderer.reset();
        render.reset();
    }
    Application app;
    std::unique_ptr<RenderSystem> render;    // outlives the loop; released after the window is gone
    std::unique_ptr<UIRenderer> uiRenderer;  // draws the canvases in the render system's overlay pass
};

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

std::unique_ptr<GameSession> GameSession::Start(int argc, const char* const* argv, int& exitCode) {
    exitCode = 0;
    AppConfig config;
    try {
        config = ParseCommandLine(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "hitch: %s\n%s", e.what(), kUsage);
        exitCode = 2;
        return nullptr;
    }
    if (config.Flag("--help")) {
        std::fputs(kUsage, stdout);
        return nullptr;
    }
    std::unique_ptr<GameSession> session(new GameSession());
    if (!session->Guard([&] {
            session->parts_ = std::make_unique<Parts>(config);
            DebugConsole::Install();
            BuildStartScene();
            const AppConfig& appConfig = session->parts_->app.Config();
            StartAutopilot(appConfig);
            StartStateHashRecorder(appConfig);
            ApplyStartLevel(appConfig);
            // Every module has asked for its options by now; what is left nobody understands.
            session->parts_->app.Config().RejectUnclaimedOptions();
        })) {
        exitCode = session->exitCode_;
        return nullptr;
    }
    return session;
}

bool GameSession::Step() {
    if (!parts_) return false;
    if (!parts_->app.WantsMoreFrames()) return false;
    return Guard([&] { parts_->app.Step(); });
}

int GameSession::Finish() {
    if (!parts_) return exitCode_;
    Guard([&] {
        exitCode_ = parts_->app.Finish();
        const std::vector<std::string> unknown = DebugConsole::PendingActions();
        if (!unknown.empty()) {
            std::fprintf(stderr, "hitch: --console-action: no action named '%s' was registered\n",
                         unknown.front().c_str());
            if (exitCode_ == 0) exitCode_ = 2;
        }
    });
    parts_.reset();
    return exitCode_;
}

template <typename Body>
bool GameSession::Guard(Body&& body) {
    try {
        body();
        return true;
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "hitch: %s\n%s", e.what(), kUsage);
        exitCode_ = 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hitch: %s\n", e.what());
        Debug::LogError(e.what());
        exitCode_ = 1;
    }
    parts_.reset();
    return false;
}

int GameMain(int argc, const char* const* argv) {
    int exitCode = 0;
    std::unique_ptr<GameSession> session = GameSession::Start(argc, argv, exitCode);
    if (!session) return exitCode;
    while (session->Step()) {
    }
    return session->Finish();
}

}  // namespace hitch
