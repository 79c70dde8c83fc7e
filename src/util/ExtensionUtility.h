#pragma once

namespace hitch::platform {
class Graphic;
}

namespace hitch {

/// Extension-style helpers on engine types.
class ExtensionUtility {
public:
    /// Keeps the graphic's colour and sets its alpha (nothing for no graphic).
    static void SetAlpha(platform::Graphic* graphic, float a);
};

}  // namespace hitch
