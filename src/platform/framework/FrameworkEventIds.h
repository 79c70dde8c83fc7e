#pragma once

namespace hitch::platform {

/// Event ids of the framework's own notices. They count down from -1 so that they never meet
/// the game's event ids, which count up from 0.
class FrameworkEventIds {
public:
    static int Next();
};

}  // namespace hitch::platform
