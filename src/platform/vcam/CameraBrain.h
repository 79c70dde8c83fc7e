#pragma once
#include "platform/core/Component.h"
#include "platform/vcam/BlendDefinition.h"
#include "platform/vcam/CameraState.h"
#include "platform/vcam/VirtualCameraBase.h"

namespace hitch::platform {

class FieldReader;

class Camera;

/// Sits on the engine camera's object and drives it from the virtual cameras. Once per frame,
/// after the scripts' LateUpdate, it makes the highest-priority enabled top-level virtual
/// camera live (ties: the one activated most recently), blends from the previously live
/// camera with the default blend, and writes the result into its object's transform and the
/// camera's lens. Time is the scaled frame time unless IgnoreTimeScale is set.
///
/// A switch that starts a blend while another is running blends from the picture as it is
/// at that moment. A camera that goes live after a pause in its updates starts undamped.
class CameraBrain final : public Component {
public:
    static void Read(CameraBrain& component, FieldReader& reader);

    BlendDefinition& DefaultBlend() { return defaultBlend_; }
    const BlendDefinition& DefaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(const BlendDefinition& blend) { defaultBlend_ = blend; }
    bool IgnoreTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }

    /// Runs the brain now (a cut that must show in this frame). Time advances once per frame,
    /// however often the brain runs in it.
    void ManualUpdate();

    /// The live camera (the one blended into, during a blend), or null.
    VirtualCameraBase* ActiveVirtualCamera() const { return active_.Get(); }
    bool IsBlending() const { return blending_; }
    /// The camera being blended from, or null (also when blending from a frozen picture).
    VirtualCameraBase* BlendFromCamera() const { return blending_ ? blendFrom_.Get() : nullptr; }
    /// Normalised blend time 0..1 (1 when not blending).
    float BlendProgress() const;
    /// What the engine camera shows, as of the last update.
    const CameraState& CurrentCameraState() const { return output_; }
    bool HasOutput() const { return hasOutput_; }
    /// The engine camera on this object that gets the lens, or null.
    Camera* OutputCamera() const;

    /// The highest-priority enabled top-level virtual camera, or null.
    static VirtualCameraBase* ChooseLiveCamera();

    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateBrain();
    void StartBlendTo(VirtualCameraBase* incoming);
    void ApplyOutput(const CameraState& state);
    void ApplyLens(const LensSettings& lens);

    BlendDefinition defaultBlend_;
    bool ignoreTimeScale_ = false;

    Ref<VirtualCameraBase> active_;
    bool blending_ = false;
    Ref<VirtualCameraBase> blendFrom_;  ///< null: blend from the frozen blendFromState_
    CameraState blendFromState_;
    BlendDefinition blend_;
    float blendElapsed_ = 0;  ///< seconds

    CameraState output_;
    bool hasOutput_ = false;
    mutable Ref<Camera> outputCamera_;
    int lastUpdateFrame_ = -1;
    int hookId_ = 0;
};

}  // namespace hitch::platform
