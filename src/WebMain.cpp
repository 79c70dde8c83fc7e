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
#include "platform/input/Input.h"
#include "platform/tooling/Autopilot.h"
#include "services/QualitySystem.h"

namespace {

std::unique_ptr<hitch::GameSession> session;

// The page shows the end of the game (an error, or a quit) instead of a frozen picture.
EM_JS(void, Ended, (int exitCode), {
    if (Module["hitchEnded"]) Module["hitchEnded"](exitCode);
});

// One touch of the autopilot's advice, or null.
const hitch::platform::PointerEvent* Advised(int index) {
    const hitch::platform::Autopilot* autopilot = hitch::platform::Autopilot::Current();
    if (!autopilot || index < 0 || index >= static_cast<int>(autopilot->Advice().size())) return nullptr;
    return &autopilot->Advice()[static_cast<size_t>(index)];
}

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

// The touches the autopilot would make (--autopilot advise), for the browser test to make through
// the page's input: oldest first, in the game's pixels (origin at the bottom left); the type is
// 0 down, 1 move, 2 up. The test takes them all, then calls hitch_advice_taken.
EMSCRIPTEN_KEEPALIVE int hitch_advice_count() {
    const hitch::platform::Autopilot* autopilot = hitch::platform::Autopilot::Current();
    return autopilot ? static_cast<int>(autopilot->Advice().size()) : 0;
}

EMSCRIPTEN_KEEPALIVE int hitch_advice_type(int index) {
    const hitch::platform::PointerEvent* e = Advised(index);
    return e ? static_cast<int>(e->type) : -1;
}

EMSCRIPTEN_KEEPALIVE int hitch_advice_id(int index) {
    const hitch::platform::PointerEvent* e = Advised(index);
    return e ? e->id : -1;
}

EMSCRIPTEN_KEEPALIVE float hitch_advice_x(int index) {
    const hitch::platform::PointerEvent* e = Advised(index);
    return e ? e->position.x : 0;
}

EMSCRIPTEN_KEEPALIVE float hitch_advice_y(int index) {
    const hitch::platform::PointerEvent* e = Advised(index);
    return e ? e->position.y : 0;
}

EMSCRIPTEN_KEEPALIVE void hitch_advice_taken() {
    if (hitch::platform::Autopilot* autopilot = hitch::platform::Autopilot::Current())
        autopilot->ClearAdvice();
}

EMSCRIPTEN_KEEPALIVE int hitch_advice_dropped() {
    const hitch::platform::Autopilot* autopilot = hitch::platform::Autopilot::Current();
    return autopilot ? autopilot->AdviceDropped() : 0;
}

// The proof that the test's touches alone drove the game: the autopilot's own queued events
// (none when advising) and every pointer event the game was given, which the test compares
// with the touches the page received.
EMSCRIPTEN_KEEPALIVE int hitch_autopilot_injected() {
    const hitch::platform::Autopilot* autopilot = hitch::platform::Autopilot::Current();
    return autopilot ? autopilot->InjectedEvents() : 0;
}

EMSCRIPTEN_KEEPALIVE double hitch_pointer_events() {
    return static_cast<double>(hitch::platform::Input::QueuedPointerEvents());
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
