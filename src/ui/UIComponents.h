#pragma once

namespace hitch {

/// Registers the game's form and widget components (and the UI kit's) with the component
/// registry so form templates can use them (idempotent).
class UIComponents {
public:
    static void Register();
};

}  // namespace hitch
