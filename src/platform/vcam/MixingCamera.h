#pragma once
#include <array>

#include "platform/vcam/VirtualCameraBase.h"

namespace hitch::platform {

class FieldReader;

/// A virtual camera whose state is the weighted blend of its child cameras: the virtual
/// cameras on its direct child objects, in sibling order, at most MaxCameras. Positions and
/// lens blend linearly, rotations by normalised weighted slerp. Children follow and look at
/// their own targets (or this camera's, when they have none). Weights below zero count as
/// zero; when every active child weighs zero the first active child is shown.
class MixingCamera final : public VirtualCameraBase {
public:
    static void Read(MixingCamera& component, FieldReader& reader);

    static constexpr int MaxCameras = 8;

    /// Weight of the child at index (sibling order among the child cameras); 0 past the end.
    float GetWeight(int index) const;
    void SetWeight(int index, float weight);
    float GetWeight(const VirtualCameraBase* child) const;
    void SetWeight(const VirtualCameraBase* child, float weight);

    int ChildCameraCount() const;
    VirtualCameraBase* GetChildCamera(int index) const;
    /// Child cameras are found again on the next use (children added, removed or reordered).
    void InvalidateChildren() { childrenDirty_ = true; }

    void InternalUpdateCameraState(float deltaTime) override;
    void OnEnable() override;

private:
    void RefreshChildren() const;
    int IndexOf(const VirtualCameraBase* child) const;

    std::array<float, MaxCameras> weights_{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    mutable std::array<VirtualCameraBase*, MaxCameras> children_{};
    mutable int childCount_ = 0;
    mutable bool childrenDirty_ = true;
};

}  // namespace hitch::platform
