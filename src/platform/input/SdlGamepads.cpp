/*
 * Opens SDL game controllers as they appear and forwards their changes to Input's queue.
 * HandleEvent keeps a list of open pads, keyed by SDL instance id, and button and axis events pass
 * only for pads on that list. Start must succeed before SDL delivers controller events, and Stop
 * undoes both the list and the subsystem. The list and the started flag are shared by the whole
 * process and have no locking.
 */
#include "platform/input/SdlGamepads.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/input/Input.h"

namespace hitch::platform {

namespace {

// An opened pad. The list owns the controller handle, so whoever removes an entry must also close
// it.
struct Open {
    SDL_JoystickID id;
    SDL_GameController* controller;
};

std::vector<Open>& Pads() {
    static std::vector<Open> pads;
    return pads;
}

// True while this code holds its one reference to SDL's controller subsystem, so that Start and
// Stop stay balanced.
bool started = false;

// Buttons without a counterpart map to Count, which HandleEvent passes on unfiltered. MapAxis does
// the same for axes such as the right stick's.
GamepadButton MapButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        default:
            return GamepadButton::Count;
    }
}

GamepadAxis MapAxis(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return GamepadAxis::Count;
    }
}

bool Known(SDL_JoystickID id) {
    for (auto& p : Pads())
        if (p.id == id) return true;
    return false;
}

}  // namespace

bool SdlGamepads::Start() {
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Debug::LogWarning(std::string("Game controllers are not available: ") + SDL_GetError());
        return false;
    }
    started = true;  // controllers already plugged in arrive as "added" events
    return true;
}

// Returns true for each controller event type listed here, even when the event has no effect, such
// as a failed open or an unknown pad.
bool SdlGamepads::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In an added event, which is a device index, valid for opening only. The lasting
            // instance id has to be asked of the opened controller.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Debug::LogWarning(std::string("A game controller could not be opened: ") + SDL_GetError());
                return true;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (Known(id)) {
                SDL_GameControllerClose(c);  // SDL opened it again and counts references
                return true;
            }
            Pads().push_back({id, c});
            Input::QueueGamepadAdded(id);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto& pads = Pads();
            for (size_t i = 0; i < pads.size(); ++i) {
                // In a removed event, which is already the instance id, so it compares directly
                // with the stored one.
                if (pads[i].id != e.cdevice.which) continue;
                SDL_GameControllerClose(pads[i].controller);
                pads.erase(pads.begin() + static_cast<std::ptrdiff_t>(i));
                Input::QueueGamepadRemoved(e.cdevice.which);
                break;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Known(e.cbutton.which))
                Input::QueueGamepadButton(e.cbutton.which, MapButton(e.cbutton.button),
                                          e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // SDL reports axes as 16-bit integers; dividing by 32767 makes full positive
            // deflection exactly 1, and 16384 about 0.5.
            if (Known(e.caxis.which))
                Input::QueueGamepadAxis(e.caxis.which, MapAxis(e.caxis.axis),
                                        static_cast<float>(e.caxis.value) / 32767.0f);
            return true;
        default:
            return false;
    }
}

// Queues a removal for each pad so Input can release what it held, and closes the handles before
// the subsystem that backs them shuts down. Clearing the flag lets Start run again later.
void SdlGamepads::Stop() {
    for (auto& p : Pads()) {
        Input::QueueGamepadRemoved(p.id);
        SDL_GameControllerClose(p.controller);
    }
    Pads().clear();
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

}  // namespace hitch::platform
