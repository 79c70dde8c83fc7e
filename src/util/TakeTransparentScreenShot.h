#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"

namespace hitch::platform {
class Camera;
class FieldReader;
}  // namespace hitch::platform

namespace hitch {

/// Developer tool: a key press renders one camera off-screen and writes the picture with its
/// transparency to "<data folder>/screenshots/Screenshot_<local time>.png": where the camera
/// draws nothing the picture is transparent (the camera's background is taken with alpha 0
/// for the shot), the HDR target and the tone mapping keep the alpha of what is drawn. Only
/// that camera and its stack are drawn: the UI canvases are not in it. It acts only where it is
/// placed in a scene.
class TakeTransparentScreenShot : public platform::Component {
public:
    platform::KeyCode mTakeKey = platform::KeyCode::None;  ///< set in the scene
    int mSize = 1;                                         ///< resolution multiplier (below 1 counts as 1)
    /// Set in the scene; when none is set (the level's camera comes and goes with the level),
    /// the main camera of the moment.
    platform::Ref<platform::Camera> mCamera;
    /// Whether Shift must be held with the key (see TakeScreenShot::mShift).
    bool mShift = false;

    void Update() override;
    /// Renders and writes the picture now; false (with a log line) when there is nothing to
    /// render with.
    bool Take();

    static void Read(TakeTransparentScreenShot& component, platform::FieldReader& reader);
};

}  // namespace hitch
