/*
 * Updates the child cameras, then blends their states by weight into its own. The child list is a
 * cache, rebuilt from the direct child objects on the first use after it is marked dirty, which is
 * why methods that read it call RefreshChildren first. Weights live in a separate array matched to
 * children by position, so they can be set before any child exists.
 */
#include "platform/vcam/MixingCamera.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace hitch::platform {

namespace {
// Weights below this are skipped, which also keeps negative ones out of the total.
constexpr float kMinWeight = 1e-4f;

bool Usable(const VirtualCameraBase* c) {
    return c && !c->IsDestroyed() && c->IsActiveAndEnabled();
}
}  // namespace

void MixingCamera::RefreshChildren() const {
    if (!childrenDirty_) return;
    childrenDirty_ = false;
    childCount_ = 0;
    Transform* transform = GetTransform();
    if (!transform) return;
    for (Transform* child : transform->Children()) {
        if (child->IsDestroyed()) continue;
        auto* camera = child->GetGameObject()->GetComponent<VirtualCameraBase>();
        if (!camera) continue;
        if (childCount_ == MaxCameras) {
            Debug::LogWarning("Mixing camera '" + GetGameObject()->Name() + "' uses only its first " +
                              std::to_string(MaxCameras) + " child cameras");
            break;
        }
        // A weight belongs to the position, not to the camera: if child 1 is gone at the next
        // rebuild, child 2 moves into its place and takes over its weight.
        children_[childCount_++] = camera;
        // The link back to this camera marks the child as part of a mix; the cast is needed
        // because the lazy rebuild runs from const methods.
        camera->parent_ = Ref<MixingCamera>(const_cast<MixingCamera*>(this));
    }
}

int MixingCamera::IndexOf(const VirtualCameraBase* child) const {
    RefreshChildren();
    for (int i = 0; i < childCount_; ++i)
        if (children_[i] == child) return i;
    // The weight methods accept -1: reading gives 0 and writing does nothing, so an unknown child
    // needs no check by the caller.
    return -1;
}

float MixingCamera::GetWeight(int index) const {
    return index >= 0 && index < MaxCameras ? weights_[static_cast<size_t>(index)] : 0.0f;
}

void MixingCamera::SetWeight(int index, float weight) {
    if (index >= 0 && index < MaxCameras) weights_[static_cast<size_t>(index)] = weight;
}

float MixingCamera::GetWeight(const VirtualCameraBase* child) const {
    return GetWeight(IndexOf(child));
}

void MixingCamera::SetWeight(const VirtualCameraBase* child, float weight) {
    SetWeight(IndexOf(child), weight);
}

int MixingCamera::ChildCameraCount() const {
    RefreshChildren();
    return childCount_;
}

VirtualCameraBase* MixingCamera::GetChildCamera(int index) const {
    RefreshChildren();
    if (index < 0 || index >= childCount_) return nullptr;
    VirtualCameraBase* c = children_[static_cast<size_t>(index)];
    // The cached list can still hold a camera destroyed since the last rebuild.
    return c->IsDestroyed() ? nullptr : c;
}

void MixingCamera::OnEnable() {
    VirtualCameraBase::OnEnable();
    childrenDirty_ = true;
    RefreshChildren();  // at once, so the brain never takes a child for a top-level camera
}

void MixingCamera::InternalUpdateCameraState(float deltaTime) {
    RefreshChildren();
    CameraState blended;
    const VirtualCameraBase* first = nullptr;
    float total = 0;
    for (int i = 0; i < childCount_; ++i) {
        VirtualCameraBase* child = children_[static_cast<size_t>(i)];
        // A disabled child is skipped but keeps its position, so the weights of the others do not
        // shift.
        if (!Usable(child)) continue;
        // Every active child stays current, so a weight coming up from zero starts smoothly.
        UpdateVirtualCamera(child, deltaTime);
        if (!first) first = child;
        const float w = weights_[static_cast<size_t>(i)];
        if (w < kMinWeight) continue;
        // For weights 1, 1 and 2 the steps are: take the first whole, blend in the second by 1/2,
        // then the third by 2/4. The shares end up as 1/4, 1/4 and 1/2.
        total += w;
        // Running slerp with weight w / total: the normalised weighted blend of all so far.
        blended = total == w ? child->State() : CameraState::Lerp(blended, child->State(), w / total);
    }
    if (total == 0) {
        if (!first) {
            // No child to show: stay where the object is.
            state_.rawPosition = GetTransform()->Position();
            state_.rawOrientation = GetTransform()->Rotation();
            state_.positionCorrection = Vector3::zero();
            state_.orientationCorrection = Quaternion::identity();
            previousStateValid_ = true;
            return;
        }
        blended = first->State();
    }
    state_ = blended;
    previousStateValid_ = true;
}

}  // namespace hitch::platform
