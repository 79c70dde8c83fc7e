/*
 * Opens an SDL window with an OpenGL context, translates SDL events for the game and stores the
 * window's placement on close. The constructor goes from hints to video, window and context, each
 * step resting on the one before; a failure undoes the earlier steps and throws. PollEvents drains
 * SDL's queue, turns positions into drawable pixels with y up, and passes them to Input, while
 * focus changes go to the Application. What must last between polls, such as the held button, the
 * fingers and the last windowed placement, lives in Impl.
 */
#include "platform/core/SdlWindow.h"

#include <SDL.h>
#include "platform/render/gl/GLApi.h"

#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/DriverModules.h"
#include "platform/core/WindowPlacement.h"
#include "platform/input/Input.h"
#include "platform/input/SdlGamepads.h"

namespace hitch::platform {

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    // An entry lasts from the finger's touch to its lift or to the loss of focus. Id 0 is the
    // mouse.
    std::unordered_map<SDL_FingerID, int> fingerIds;  // SDL finger -> our pointer id (1, 2, …)
    // True from a left press to its release or the loss of focus; motion outside that span is
    // dropped.
    bool mouseHeld = false;
    std::string placementPath;
    WindowPlacement windowed;  ///< the last size and place out of fullscreen
    // To be called out of fullscreen, or the screen's size would replace the window's. The values
    // are in the logical units that SDL_CreateWindow takes, so they can be passed back on the next
    // run.
    void RememberWindowed() {
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.width, &windowed.height);
    }
};

namespace {

// Letters, digits and F1 to F12 are consecutive in SDL, so the distance from the first one is
// carried over: SDLK_c is 2 past SDLK_a and gives A + 2. KeyCode must keep these runs unbroken and
// in the same order. Other keys give None, which PollEvents drops.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKQUOTE:
            return KeyCode::Backquote;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        default:
            return KeyCode::None;
    }
}

// The attributes are global to SDL and read when the context is created, so each try sets all
// three again: ES 3.0 or core 3.3. On failure `context` is null and SDL_GetError() tells why.
bool TryCreateContext(SDL_Window* window, bool gles, void*& context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}

}  // namespace

SdlWindow::SdlWindow(const std::string& title, int logicalWidth, int logicalHeight, std::string placementPath)
    : impl_(std::make_unique<Impl>()) {
    impl_->placementPath = std::move(placementPath);
    // Stays empty without a path or when nothing could be loaded; the window then opens centred at
    // the caller's size.
    std::optional<WindowPlacement> placement;
    if (!impl_->placementPath.empty()) placement = WindowPlacement::Load(impl_->placementPath);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (placement) {
        x = placement->x, y = placement->y;
        logicalWidth = placement->width, logicalHeight = placement->height;
    }
    // One finger is one pointer: no synthetic mouse events from touches and vice versa.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A double negative: "0" leaves high-DPI drawing on, so the drawable may have more pixels than
    // the window has logical points.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("Cannot open a window: no display is available (") +
                                 SDL_GetError() + "). Run with --headless to play without a window.");
    }
    // These choose the window's pixel format, so they have to be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (placement && placement->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl_->window = SDL_CreateWindow(title.c_str(), x, y, logicalWidth, logicalHeight, flags);
    if (!impl_->window) {
        // Copied at once, since the SDL calls that follow may change the error text.
        std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // SDL's own messages may end with a full stop ("Window is too large.").
        while (!err.empty() && (err.back() == '.' || err.back() == ' ')) err.pop_back();
        throw std::runtime_error("Cannot open a window: " + err +
                                 ". Run with --headless to play without a window.");
    }
    // OpenGL ES is tried first, and desktop OpenGL if that fails.
    if (TryCreateContext(impl_->window, true, context_)) {
        gles_ = true;
    } else if (!TryCreateContext(impl_->window, false, context_)) {
        // The destructor does not run when a constructor throws, so the window and the subsystem
        // are given back by hand.
        std::string err = SDL_GetError();
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("Cannot create an OpenGL ES 3.0 or OpenGL 3.3 context: " + err);
    }
    // A loaded placement is kept as it is: the window may have opened fullscreen, and measuring it
    // would lose the windowed size. Without one, SDL is asked where the centred window ended up.
    impl_->windowed = {0, 0, logicalWidth, logicalHeight, false};
    if (placement)
        impl_->windowed = *placement;
    else if (!(flags & SDL_WINDOW_FULLSCREEN_DESKTOP))
        impl_->RememberWindowed();
    // The swap interval and glGetString below act on the current context, so this comes before
    // them.
    SDL_GL_MakeCurrent(impl_->window, context_);
    PinGraphicsDriverModules();
    SdlGamepads::Start();
    // An interval of 1 ties each swap to a screen refresh. Without it the game still runs, so a
    // warning is enough.
    if (SDL_GL_SetSwapInterval(1) != 0) Debug::LogWarning("vsync is not available");
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    description_ = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
}

// Takes things down in reverse. The placement is saved while the window still exists, because
// IsFullscreen() asks it, and the context goes before its window.
SdlWindow::~SdlWindow() {
    SdlGamepads::Stop();
    if (impl_->window && !impl_->placementPath.empty()) {
        // The windowed size and place are kept, fullscreen or not, so leaving fullscreen next
        // run gives the window back as it was.
        WindowPlacement p = impl_->windowed;
        p.fullscreen = IsFullscreen();
        WindowPlacement::Save(impl_->placementPath, p);
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlWindow::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int SdlWindow::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

// Pixels per logical point: a window 800 points wide with a 1600 pixel drawable gives 2. A width
// of zero gives 1 instead of a division by zero. The horizontal ratio serves both axes.
float SdlWindow::PixelScale() const {
    int lw = 0, lh = 0;
    SDL_GetWindowSize(impl_->window, &lw, &lh);
    return lw > 0 ? static_cast<float>(DrawableWidth()) / static_cast<float>(lw) : 1.0f;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP is made of several bits and shares one with plain fullscreen, so
// the whole mask is compared.
bool SdlWindow::IsFullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// The state is read from SDL each time and not stored here. On failure the window stays as it is
// and a warning is logged.
void SdlWindow::ToggleFullscreen() {
    if (SDL_SetWindowFullscreen(impl_->window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Debug::LogWarning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(impl_->window);
}

void SdlWindow::PollEvents(Application& app) {
    // Scale and size are read once per call and serve for every event of this batch.
    const float scale = PixelScale();
    const float heightPx = static_cast<float>(DrawableHeight());
    const float widthPx = static_cast<float>(DrawableWidth());
    // Logical points, y down -> pixels, y up.
    auto mousePos = [&](int x, int y) {
        // With a height of 1600 pixels and a scale of 2, y = 100 becomes 1600 - 200 = 1400, and
        // the top edge, y = 0, becomes 1600.
        return Vector2(static_cast<float>(x) * scale, heightPx - static_cast<float>(y) * scale);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Gamepads see each event first; one they take goes no further.
        if (SdlGamepads::HandleEvent(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                // A phone takes focus away before the game leaves the screen.
                app.SetFocus(false);
                Application::Quit(0);
                break;
            // Phones: the activity pausing and resuming, and the system ending the app.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_TERMINATING:
                app.SetFocus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                app.SetFocus(true);
                break;
            case SDL_WINDOWEVENT:
                // The size and place to keep are the window's own, not fullscreen's.
                if ((e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                     e.window.event == SDL_WINDOWEVENT_MOVED) &&
                    !IsFullscreen())
                    impl_->RememberWindowed();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    app.SetFocus(true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    impl_->mouseHeld = false;  // the application releases every pointer
                    // Moves and lifts of fingers still down find no entry afterwards and are
                    // dropped, so a released pointer gets no second Up.
                    impl_->fingerIds.clear();
                    app.SetFocus(false);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The left button alone acts as a pointer. Mouse events that SDL makes from
                // touches are refused here as well, or one finger would count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                impl_->mouseHeld = true;
                Input::QueuePointer({PointerEventType::Down, 0, mousePos(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // With flipped scrolling SDL reports the opposite sign; a y of 1 becomes -1, so
                // the game sees one convention.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                int x = 0, y = 0;
                // The pointer's place is asked for separately, in the same logical points that
                // mousePos expects.
                SDL_GetMouseState(&x, &y);
                Input::QueuePointer(
                    {PointerEventType::Scroll,
                     0,
                     mousePos(x, y),
                     {static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip}});
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseHeld) break;
                Input::QueuePointer({PointerEventType::Move, 0, mousePos(e.motion.x, e.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                // A release whose press was forgotten on loss of focus is dropped too.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    !impl_->mouseHeld)
                    break;
                impl_->mouseHeld = false;
                Input::QueuePointer({PointerEventType::Up, 0, mousePos(e.button.x, e.button.y)});
                break;
            case SDL_FINGERDOWN: {
                // Takes the lowest free id, since SDL's finger ids can be any number: with 1 and 3
                // in use the new finger gets 2. The search ends at the latest one past the number
                // of fingers held.
                int id = 1;
                for (;; ++id) {
                    bool used = false;
                    for (auto& [f, pid] : impl_->fingerIds) used |= pid == id;
                    if (!used) break;
                }
                impl_->fingerIds[e.tfinger.fingerId] = id;
                // Touch positions run from 0 to 1 across the window with y down. In a drawable
                // 1600 pixels high, y = 0.25 becomes 0.75 * 1600 = 1200.
                Input::QueuePointer(
                    {PointerEventType::Down, id, {e.tfinger.x * widthPx, (1 - e.tfinger.y) * heightPx}});
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = impl_->fingerIds.find(e.tfinger.fingerId);
                // A finger without an entry was forgotten when focus was lost; it counts again
                // after a new touch.
                if (it == impl_->fingerIds.end()) break;
                Input::QueuePointer({PointerEventType::Move,
                                     it->second,
                                     {e.tfinger.x * widthPx, (1 - e.tfinger.y) * heightPx}});
                break;
            }
            case SDL_FINGERUP: {
                auto it = impl_->fingerIds.find(e.tfinger.fingerId);
                if (it == impl_->fingerIds.end()) break;
                Input::QueuePointer({PointerEventType::Up,
                                     it->second,
                                     {e.tfinger.x * widthPx, (1 - e.tfinger.y) * heightPx}});
                // Erased after the Up is queued, because `it->second` supplies the id; from here
                // on a new finger may take it.
                impl_->fingerIds.erase(it);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Drops the repeats of a key held down, so the game gets one press for each time
                // it is pushed.
                if (e.key.repeat) break;
                if (e.type == SDL_KEYDOWN &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0))) {
                    ToggleFullscreen();
                    break;  // not also a press of Enter for the game
                }
                if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None)
                    Input::QueueKey(k, e.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
}

}  // namespace hitch::platform
