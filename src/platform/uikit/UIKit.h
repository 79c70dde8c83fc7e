#pragma once

namespace hitch::platform {

/// Entry points of the UI kit module.
class UIKit {
public:
    /// Registers the UI components and the RectTransform transform type with the component
    /// registry and the object loader, so templates can build UI (idempotent).
    static void RegisterComponents();
};

}  // namespace hitch::platform
