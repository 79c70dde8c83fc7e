#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderPipeline.h"

namespace hitch::platform {

class Application;
class Texture2D;

enum class RenderBackend {
    Auto,       ///< the window's GL context; headless: null, or off-screen GL when screenshots are asked for
    Null,       ///< no pixels (headless runs)
    Offscreen,  ///< GL through EGL without any display
    Recording,  ///< no pixels; every device command is logged (benchmarks, tests)
};

/// The render module: picks the backend for the application's window, draws every frame at
/// the Render stage and writes the screenshots asked for on the command line
/// (`--screenshot FILE --screenshot-frame N`, repeatable; N counts frames from 0).
class RenderSystem {
public:
    explicit RenderSystem(Application& app, RenderBackend backend = RenderBackend::Auto);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    static RenderSystem* Current();
    /// A window closed before the renderer's users took its GL context (and every object in
    /// it) along: from then on releasing GPU objects touches no GL. Owners of GPU objects that
    /// outlive the loop call this before releasing them.
    void AbandonDeviceIfWindowClosed();

    RenderDevice& Device() { return *device_; }
    RenderPipeline& Pipeline() { return *pipeline_; }
    RenderBackend Backend() const { return backend_; }
    int ScreenWidth() const;
    int ScreenHeight() const;

    /// Renders every camera now into a new texture of the screen size × superSize.
    std::shared_ptr<Texture2D> RenderScreenToTexture(int superSize = 1);
    /// Writes a PNG of this frame's picture at the end of the Render stage.
    void RequestScreenshot(std::string path, int superSize = 1);
    /// The picture of the last rendered frame (RGBA8, opaque, bottom row first; black without pixels).
    void ReadScreen(std::vector<uint8_t>& rgba8);

    /// Drawing on top of every camera's picture, before screenshots are taken (the UI).
    /// Passes run in the order they were added, with the target and its size in pixels.
    using OverlayPass = std::function<void(RenderDevice&, uint32_t target, int width, int height)>;
    int AddOverlayPass(OverlayPass pass);
    void RemoveOverlayPass(int id);

    /// Registers the render components with the component registry (idempotent).
    static void RegisterComponents();

private:
    struct Screenshot {
        std::string path;
        int frame = -1;  ///< -1: this frame
        int superSize = 1;
        bool done = false;
    };
    void RenderHook();
    void EndOfFrameHook();
    void WriteScreenshot(const Screenshot& shot);

    Application& app_;
    RenderBackend backend_;
    struct Offscreen;
    std::unique_ptr<Offscreen> offscreen_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<RenderPipeline> pipeline_;
    uint32_t screenTarget_ = 0;
    int screenW_ = 0, screenH_ = 0;
    std::vector<Screenshot> screenshots_;
    bool drawOnlyShotFrames_ = false;  ///< headless, off-screen for the command line's screenshots
    int renderHook_ = 0, endHook_ = 0;
    std::vector<std::pair<int, OverlayPass>> overlays_;
    int nextOverlay_ = 1;
    void RunOverlays(uint32_t target, int width, int height);
};

}  // namespace hitch::platform
