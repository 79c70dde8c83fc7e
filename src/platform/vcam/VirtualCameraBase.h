#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/vcam/CameraState.h"

namespace hitch::platform {

class MixingCamera;

/// Common part of every virtual camera: a priority for the brain's choice, follow and look-at
/// targets, and the camera state computed in each update. The engine camera itself is driven
/// by a CameraBrain, which makes the highest-priority enabled camera live.
///
/// A virtual camera on a direct child object of a MixingCamera belongs to that mixing camera:
/// the brain never picks it on its own. Children without targets of their own use the mixing
/// camera's. World up is +y.
class VirtualCameraBase : public Component {
public:
    ~VirtualCameraBase() override;

    /// Higher wins; ties go to the camera activated (or prioritised) most recently.
    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }

    Transform* Follow() const { return follow_.Get(); }
    void SetFollow(Transform* target) { follow_ = Ref<Transform>(target); }
    Transform* LookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* target) { lookAt_ = Ref<Transform>(target); }
    /// Own target, else the parent camera's.
    Transform* ResolvedFollow() const;
    Transform* ResolvedLookAt() const;

    const CameraState& State() const { return state_; }
    /// The mixing camera this one is a child of, or null for a top-level camera.
    MixingCamera* ParentCamera() const { return parent_.Get(); }

    /// Order among equal priorities: larger is more recent.
    uint64_t ActivationStamp() const { return activationStamp_; }
    /// Makes this camera the most recently activated of its priority.
    void Prioritize();

    /// The next update places the camera without damping (after a teleport, say).
    void InvalidatePreviousState() { previousStateValid_ = false; }
    bool PreviousStateIsValid() const { return previousStateValid_; }

    /// Computes State() for this frame. deltaTime < 0 means there is no previous frame to damp
    /// from. Called by the brain (through UpdateVirtualCamera) or by a parent camera.
    virtual void InternalUpdateCameraState(float deltaTime) = 0;

    /// Updates a camera at most once per frame's worth of time: a second update in the same
    /// frame advances no time (it only picks up new settings), and a camera that missed the
    /// previous frame starts without damping.
    static void UpdateVirtualCamera(VirtualCameraBase* camera, float deltaTime);
    /// Every enabled virtual camera, top-level and children, in activation order.
    static const std::vector<VirtualCameraBase*>& ActiveCameras();

    void OnEnable() override;
    void OnDisable() override;

protected:
    VirtualCameraBase() = default;

    CameraState state_;
    bool previousStateValid_ = false;

private:
    friend class MixingCamera;
    void ResolveParent();

    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    Ref<MixingCamera> parent_;
    uint64_t activationStamp_ = 0;
    int lastUpdateFrame_ = -1000;
};

}  // namespace hitch::platform
