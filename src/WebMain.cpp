// The browser's entry. The page (tools/web/site/index.html) has mounted the save folder from
// IndexedDB and hands over the options; the browser then calls one game frame per display
// frame, since a page that loops in place never draws and never receives input.
#include <emscripten.h>

#include <cstring>
#include <memory>

#include "data/GameDataSystem.h"
#include "game/GameMain.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "services/QualitySystem.h"

namespace {

std::unique_ptr<hitch::GameSession> session;

// The page shows the end of the game (an error, or a quit) instead of a frozen picture.
EM_JS(void, Ended, (int exitCode), {
    if (Module["hitchEnded"]) Module["hitchEnded"](exitCode);
});

void Frame() {
    if (session->Step()) return;
    const int exitCode = session->Finish();
    session.reset();
    emscripten_cancel_main_loop();
    Ended(exitCode);
}

}  // namespace

extern "C" {

// The page's notch: env(safe-area-inset-*) in CSS pixels, measured by the page on start and on
// every resize. The game's safe area is in drawable pixels with its origin at the bottom left.
EMSCRIPTEN_KEEPALIVE void hitch_set_safe_area(double top, double right, double bottom, double left) {
    const double scale = emscripten_get_device_pixel_ratio();
    const float width = static_cast<float>(hitch::platform::Application::ScreenWidth());
    const float height = static_cast<float>(hitch::platform::Application::ScreenHeight());
    const float x = static_cast<float>(left * scale), y = static_cast<float>(bottom * scale);
    hitch::platform::Application::SetSafeAreaOverride(x, y, width - x - static_cast<float>(right * scale),
                                                      height - y - static_cast<float>(top * scale));
}

// Page hidden or shown. Called from the page's visibilitychange handler, between frames: a
// hidden page gets no more frames, so the pause and the save happen here, at once.
EMSCRIPTEN_KEEPALIVE void hitch_set_focus(int focused) {
    if (hitch::platform::Application* app = hitch::platform::Application::Current())
        app->SetFocus(focused != 0);
}

// What the browser test reads: frames run, the quality level the game chose, and the player's progress (-1
// before the save is read).
EMSCRIPTEN_KEEPALIVE int hitch_frame_count() {
    return hitch::platform::TimeState::Get().frameCount;
}

EMSCRIPTEN_KEEPALIVE int hitch_level() {
    hitch::GameDataSystem* data = hitch::GameDataSystem::Current();
    return data ? data->Data().virtualLevel : -1;
}

EMSCRIPTEN_KEEPALIVE int hitch_coins() {
    hitch::GameDataSystem* data = hitch::GameDataSystem::Current();
    return data ? data->Data().coin : -1;
}

EMSCRIPTEN_KEEPALIVE int hitch_quality_level() {
    hitch::QualitySystem* quality = hitch::QualitySystem::Current();
    return quality ? quality->CurrentQualityLevel() : -1;
}

}  // extern "C"

int main(int argc, char** argv) {
    int exitCode = 0;
    session = hitch::GameSession::Start(argc, argv, exitCode);
    if (!session) {
        Ended(exitCode);
        return exitCode;
    }
    emscripten_set_main_loop(Frame, 0, false);
    // Headless (a timing run, nothing drawn): frames as fast as the page can, not at the display's rate.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0)
            emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
