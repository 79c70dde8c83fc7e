#pragma once
#include "platform/core/Component.h"
#include "platform/vcam/CameraState.h"

namespace hitch::platform {

class VirtualCamera;

/// Where a stage runs in a virtual camera's update, in this order.
enum class StageKind {
    Body,      ///< places the camera
    Aim,       ///< turns it
    Noise,     ///< adds procedural shake as a correction
    Finalize,  ///< extensions such as impulse listeners, after noise
};

/// One step of a VirtualCamera's update, as a component on the camera's object. A camera
/// uses the first enabled body, aim and noise stage it carries and every finalize stage
/// (at most VirtualCamera::MaxExtensions).
class VirtualCameraStage : public Component {
public:
    virtual StageKind Stage() const = 0;
    /// Changes the state the camera is building. deltaTime < 0: no previous frame to damp from.
    virtual void MutateCameraState(CameraState& state, const VirtualCamera& camera, float deltaTime) = 0;

    /// The virtual camera on the same object, or null.
    VirtualCamera* Owner() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    VirtualCameraStage() = default;
};

}  // namespace hitch::platform
