#pragma once

namespace hitch {

/// Registers the result and guide forms with the component registry, so that their form
/// templates can name them (idempotent).
class GameFormComponents {
public:
    static void Register();
};

}  // namespace hitch
