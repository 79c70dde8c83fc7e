#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/input/Input.h"

namespace hitch::platform {
class FieldReader;
}

namespace hitch {

/// Developer tool: a key press captures the whole screen (the UI included) to
/// "<data folder>/screenshots/Screenshot_<local time>.png". It acts only where it is placed in
/// a scene; without a keyboard it never fires.
class TakeScreenShot : public platform::Component {
public:
    platform::KeyCode mTakeKey = platform::KeyCode::None;  ///< set in the scene
    int mSize = 1;                                         ///< resolution multiplier (below 1 counts as 1)
    /// Whether Shift must be held with the key (true) or must not be (false), so that one key
    /// can serve two tools.
    bool mShift = false;

    void Update() override;

    /// "<data folder>/screenshots/Screenshot_yyyy_MM_dd_HH_mm_ss.png" for the local time now;
    /// makes the folder. Two shots in one second share the name: the later one replaces the
    /// earlier.
    static std::string NextFileName();
    /// The key went down this frame with Shift held exactly when `shift` asks for it.
    static bool Pressed(platform::KeyCode key, bool shift);

    static void Read(TakeScreenShot& component, platform::FieldReader& reader);
    /// Reads "mTakeKey" as a key name ("F12"); an unknown name is an asset error.
    static void ReadTakeKey(platform::FieldReader& reader, platform::KeyCode& key);
};

}  // namespace hitch
