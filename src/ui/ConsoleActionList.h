#pragma once

namespace hitch {

/// Makes the developer console's list of actions a recycling list: row objects only for the
/// rows in view, refilled as the list scrolls.
class ConsoleActionList {
public:
    /// From now on every console panel that opens lists its actions this way.
    static void Install();
    static void Uninstall();
};

}  // namespace hitch
