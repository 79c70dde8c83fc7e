/*
 * Ties rendering to the player loop: the constructor settles the backend, builds device and
 * pipeline, and hooks into the Render and EndOfFrame stages. Each Render stage follows any window
 * resize, draws the cameras, runs the overlays on top and then writes the screenshots that are
 * due. Screenshots from the command line and from RequestScreenshot share one list, told apart by
 * their frame number. The device must outlive the pipeline and the GL context must outlive the
 * device, which sets the order of teardown.
 */
#include "platform/render/RenderSystem.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/core/Window.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/DebugDrawLines.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/EglContext.h"
#include "platform/render/gl/GLDevice.h"
#include "platform/render/null/NullDevice.h"
#include "platform/render/null/RecordingDevice.h"

namespace hitch::platform {

namespace {
RenderSystem* currentSystem = nullptr;

// A picture asked for on the command line must be writable before the run starts, not
// found unwritable at its frame.
void CheckWritable(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error code the queries below report failure as false instead of throwing, so bad
    // paths end in the messages here.
    std::error_code ec;
    if (path.empty()) throw std::invalid_argument("--screenshot needs a file name, got an empty one");
    if (fs::is_directory(path, ec))
        throw std::invalid_argument("--screenshot " + path + " is a folder, not a file");
    // A bare name such as shot.png has no parent path, so the current folder is checked instead.
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    if (!fs::is_directory(folder, ec))
        throw std::invalid_argument("--screenshot " + path + " cannot be written: the folder " + folder +
                                    " does not exist");
    // The folder must be writable for a new file to be made, and a file already there must be
    // writable itself.
    if (::access(folder.c_str(), W_OK) != 0 || (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0))
        throw std::invalid_argument("--screenshot " + path + " cannot be written: permission denied");
}

// Accepts text only if stoi consumed all of it: "12abc" stops at 3 of 6 characters and is refused.
// Negative numbers must not pass, because a frame of -1 means "this frame" in the screenshot list.
int ParseFrame(const std::string& text) {
    size_t used = 0;
    // Stays -1 if stoi throws, which is what refuses an empty text, where used and size are both
    // 0.
    int value = -1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < 0)
        throw std::invalid_argument("--screenshot-frame needs a frame number (0 or more), got '" + text +
                                    "'");
    return value;
}
}  // namespace

// Keeps the EGL context alive for as long as the off-screen device needs it; defined here so that
// the header need not know EglContext.
struct RenderSystem::Offscreen {
    std::unique_ptr<EglContext> context;
};

RenderSystem::RenderSystem(Application& app, RenderBackend backend) : app_(app), backend_(backend) {
    if (currentSystem) throw std::logic_error("Only one RenderSystem can exist at a time");
    Window* window = app.GetWindow();
    if (!window) throw std::logic_error("RenderSystem needs an initialised Application");
    RegisterComponents();

    const AppConfig& config = app.Config();
    const std::vector<std::string> files = config.Options("--screenshot");
    const std::vector<std::string> frames = config.Options("--screenshot-frame");
    if (files.size() != frames.size())
        throw std::invalid_argument(
            std::string("--screenshot FILE and --screenshot-frame N come in pairs (") +
            "files: " + std::to_string(files.size()) + ", frames: " + std::to_string(frames.size()) + ")");
    // The n-th file belongs to the n-th frame number, hence the check for equal counts above.
    for (size_t i = 0; i < files.size(); ++i) {
        CheckWritable(files[i]);
        screenshots_.push_back({files[i], ParseFrame(frames[i]), 1, false});
    }

    // Auto remains as the value for "draw with the window's GL context". Without one, it becomes
    // Offscreen if screenshots were asked for, else Null. Only this fallback limits drawing to the
    // shot frames; a caller who passes Offscreen gets every frame drawn.
    if (backend_ == RenderBackend::Auto) {
        if (window->HasGLContext())
            backend_ = RenderBackend::Auto;
        else if (!screenshots_.empty()) {
            backend_ = RenderBackend::Offscreen;
            drawOnlyShotFrames_ = true;
        } else
            backend_ = RenderBackend::Null;
    }
    screenW_ = window->DrawableWidth();
    screenH_ = window->DrawableHeight();
    switch (backend_) {
        case RenderBackend::Auto:
            if (!window->HasGLContext())
                throw std::runtime_error("The window has no GL context to render with");
            device_ = std::make_unique<GLDevice>();
            break;
        case RenderBackend::Offscreen: {
            offscreen_ = std::make_unique<Offscreen>();
            // The context has to exist before the GL device that works in it.
            offscreen_->context = std::make_unique<EglContext>();
            device_ = std::make_unique<GLDevice>();
            Debug::Log("Rendering off-screen with " + device_->Name());
            break;
        }
        case RenderBackend::Null:
            device_ = std::make_unique<NullDevice>();
            break;
        case RenderBackend::Recording:
            device_ = std::make_unique<RecordingDevice>();
            break;
    }
    // Off-screen there is no window to draw to, so a target of the same size stands in for the
    // screen. For the other backends screenTarget_ stays 0.
    if (offscreen_) {
        TargetDesc desc;
        desc.width = screenW_;
        desc.height = screenH_;
        screenTarget_ = device_->CreateTarget(desc);
    }
    pipeline_ = std::make_unique<RenderPipeline>(*device_);
    RenderPipeline::SetScreenSize(screenW_, screenH_);
    if (config.Flag("--debug-draw") || config.editor) DebugDraw::SetEnabled(true);
    // Set only after device and pipeline are built, so an exception above leaves no pointer to a
    // half-made system.
    currentSystem = this;
    renderHook_ = PlayerLoop::AddHook(LoopStage::Render, "hitch::platform::RenderSystem.Render",
                                      [this] { RenderHook(); });
    endHook_ = PlayerLoop::AddHook(LoopStage::EndOfFrame, "hitch::platform::RenderSystem.EndOfFrame",
                                   [this] { EndOfFrameHook(); });
}

// The hooks go first because they capture this. The device is abandoned, if its window is gone,
// before any GPU object is released; then come the target, the pipeline, the device and last the
// context.
RenderSystem::~RenderSystem() {
    PlayerLoop::RemoveHook(renderHook_);
    PlayerLoop::RemoveHook(endHook_);
    // Reports command-line shots whose frame never came, for example frame 500 in a run that ended
    // at 300.
    for (const Screenshot& s : screenshots_)
        if (!s.done && s.frame >= 0)
            Debug::LogError("Screenshot " + s.path + " was not written: the run ended before frame " +
                            std::to_string(s.frame));
    AbandonDeviceIfWindowClosed();
    if (screenTarget_) device_->DestroyTarget(screenTarget_);
    pipeline_.reset();
    device_.reset();
    offscreen_.reset();
    RenderPipeline::SetScreenSize(0, 0);
    DebugDraw::SetEnabled(false);
    if (currentSystem == this) currentSystem = nullptr;
}

// Applies only to the window's context: an off-screen context is owned here and does not go with
// the window.
void RenderSystem::AbandonDeviceIfWindowClosed() {
    if (backend_ == RenderBackend::Auto && !app_.GetWindow())
        if (auto* gl = dynamic_cast<GLDevice*>(device_.get())) gl->Abandon();
}

RenderSystem* RenderSystem::Current() {
    return currentSystem;
}

int RenderSystem::ScreenWidth() const {
    return screenW_;
}
int RenderSystem::ScreenHeight() const {
    return screenH_;
}

void RenderSystem::RenderHook() {
    if (Window* window = app_.GetWindow()) {
        const int w = window->DrawableWidth(), h = window->DrawableHeight();
        // A size of 0 is ignored and the last usable size kept, as a target needs a positive size.
        if ((w != screenW_ || h != screenH_) && w > 0 && h > 0) {
            screenW_ = w;
            screenH_ = h;
            if (offscreen_) {
                device_->DestroyTarget(screenTarget_);
                TargetDesc desc;
                desc.width = w;
                desc.height = h;
                screenTarget_ = device_->CreateTarget(desc);
            }
        }
    }
    const int frame = Time::FrameCount();
    // A headless run draws only for its screenshots: drawing only the shot frames (and the one
    // before, for anything a pass carries over) makes a long run cheap.
    if (drawOnlyShotFrames_ &&
        std::none_of(screenshots_.begin(), screenshots_.end(), [frame](const Screenshot& s) {
            // A shot for frame 10 draws frames 9 and 10; a request without a frame number (-1)
            // draws at once.
            return !s.done && (s.frame < 0 || s.frame == frame || s.frame == frame + 1);
        }))
        return;
    pipeline_->RenderFrame(screenTarget_, screenW_, screenH_);
    RunOverlays(screenTarget_, screenW_, screenH_);
    for (Screenshot& s : screenshots_) {
        if (s.done || (s.frame >= 0 && s.frame != frame)) continue;
        WriteScreenshot(s);
        // Set even if writing failed, since WriteScreenshot catches the error; a failed shot is
        // not tried again.
        s.done = true;
    }
    // Requests for "this frame" are finished and dropped. Command-line shots stay with done set,
    // which the destructor checks.
    std::erase_if(screenshots_, [](const Screenshot& s) { return s.done && s.frame < 0; });
}

// Ids count up from 1 and are not reused after removal, so an old id cannot remove a newer pass.
int RenderSystem::AddOverlayPass(OverlayPass pass) {
    overlays_.emplace_back(nextOverlay_, std::move(pass));
    return nextOverlay_++;
}

void RenderSystem::RemoveOverlayPass(int id) {
    std::erase_if(overlays_, [id](auto& o) { return o.first == id; });
}

void RenderSystem::RunOverlays(uint32_t target, int width, int height) {
    for (size_t i = 0; i < overlays_.size(); ++i) {
        // Caught for each pass, so one that throws is logged and those after it still draw.
        try {
            overlays_[i].second(*device_, target, width, height);
        } catch (const std::exception& e) {
            Debug::LogException(e, "RenderSystem overlay pass");
        }
    }
}

// Runs apart from RenderHook, so debug lines also expire on frames that a headless run does not
// draw.
void RenderSystem::EndOfFrameHook() {
    DebugDrawLines::Get().Expire();
}

void RenderSystem::ReadScreen(std::vector<uint8_t>& rgba8) {
    // Zeroed first, so a device that writes nothing leaves black. The cast makes the product
    // size_t: 1280 x 720 needs 3,686,400 bytes.
    rgba8.assign(static_cast<size_t>(screenW_) * screenH_ * 4, 0);
    device_->SetTarget(screenTarget_);
    device_->ReadPixels(0, 0, screenW_, screenH_, rgba8.data());
    // The screen has no transparency: cameras clearing to alpha 0 still show opaque.
    for (size_t i = 3; i < rgba8.size(); i += 4) rgba8[i] = 255;
}

// Draws the cameras and overlays again into a temporary target instead of enlarging the last
// picture: a 1280 x 720 screen with superSize 2 gives 2560 x 1440. Values below 1 count as 1.
std::shared_ptr<Texture2D> RenderSystem::RenderScreenToTexture(int superSize) {
    superSize = std::max(1, superSize);
    const int w = screenW_ * superSize, h = screenH_ * superSize;
    TargetDesc desc;
    desc.width = w;
    desc.height = h;
    const uint32_t target = device_->CreateTarget(desc);
    pipeline_->RenderFrame(target, w, h);
    RunOverlays(target, w, h);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
    device_->SetTarget(target);
    device_->ReadPixels(0, 0, w, h, pixels.data());
    device_->DestroyTarget(target);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // Puts the pipeline's screen size back to the real one after the enlarged drawing.
    RenderPipeline::SetScreenSize(screenW_, screenH_);
    auto texture = std::make_shared<Texture2D>(w, h);
    texture->SetRawData(std::move(pixels), w, h);
    texture->SetName("Screenshot");
    return texture;
}

// Only queues the shot; the next RenderHook writes it after the overlays.
void RenderSystem::RequestScreenshot(std::string path, int superSize) {
    screenshots_.push_back({std::move(path), -1, std::max(1, superSize), false});
}

// At superSize 1 it reads back the picture just drawn; above that it renders the frame again. A
// device without pixels gets a warning, but the file is still written.
void RenderSystem::WriteScreenshot(const Screenshot& shot) {
    try {
        if (!device_->ProducesPixels())
            Debug::LogWarning("Screenshot " + shot.path + " is empty: the " + device_->Name() +
                              " renderer draws no pixels");
        std::shared_ptr<Texture2D> picture;
        if (shot.superSize > 1) {
            picture = RenderScreenToTexture(shot.superSize);
        } else {
            std::vector<uint8_t> pixels;
            ReadScreen(pixels);
            picture = std::make_shared<Texture2D>(0, 0);
            picture->SetRawData(std::move(pixels), screenW_, screenH_);
        }
        picture->SaveToPNG(shot.path);
        Debug::Log("Screenshot written to " + shot.path);
    } catch (const std::exception& e) {
        Debug::LogError("Screenshot " + shot.path + " failed: " + e.what());
        if (shot.frame >= 0) Application::SetFailureExitCode(1);  // asked for on the command line
    }
}

}  // namespace hitch::platform
