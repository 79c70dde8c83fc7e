#pragma once

union SDL_Event;

namespace hitch::platform {

/// Turns SDL's game-controller events into Input's pad events: a controller plugged in is
/// opened and known by its instance id until it is unplugged, at any time during a run.
class SdlGamepads {
public:
    /// Starts SDL's controller subsystem; false (with a warning) where it is unavailable.
    static bool Start();
    /// Handles a controller event; false for every other event.
    static bool HandleEvent(const SDL_Event& e);
    /// Closes every open controller and stops the subsystem.
    static void Stop();
};

}  // namespace hitch::platform
