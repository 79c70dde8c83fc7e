/*
 * Keeps the list of enabled cameras and the bookkeeping they share. Enabling a camera adds it to
 * the list, stamps it as the most recent, drops its damping history and links it to a mixing
 * camera on the parent object; disabling takes it off the list. UpdateVirtualCamera adjusts the
 * time step by frame number before it calls the camera's own update.
 */
#include "platform/vcam/VirtualCameraBase.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/vcam/MixingCamera.h"

namespace hitch::platform {

namespace {

std::vector<VirtualCameraBase*>& Registry() {
    static std::vector<VirtualCameraBase*> cameras;
    return cameras;
}

uint64_t nextActivationStamp = 1;

}  // namespace

VirtualCameraBase::~VirtualCameraBase() {
    // Normally done in OnDisable; this covers cameras released without one (never enabled).
    std::erase(Registry(), this);
    if (MixingCamera* parent = parent_.Get()) parent->InvalidateChildren();
}

Transform* VirtualCameraBase::ResolvedFollow() const {
    // An own target wins; otherwise the search climbs through nested mixing cameras until one has
    // a target or there is no parent.
    if (Transform* t = follow_.Get()) return t;
    MixingCamera* parent = parent_.Get();
    return parent ? parent->ResolvedFollow() : nullptr;
}

Transform* VirtualCameraBase::ResolvedLookAt() const {
    if (Transform* t = lookAt_.Get()) return t;
    MixingCamera* parent = parent_.Get();
    return parent ? parent->ResolvedLookAt() : nullptr;
}

void VirtualCameraBase::Prioritize() {
    activationStamp_ = nextActivationStamp++;
}

void VirtualCameraBase::UpdateVirtualCamera(VirtualCameraBase* camera, float deltaTime) {
    if (!camera) return;
    const int frame = Time::FrameCount();
    // Say the last update was in frame 10 and the step is 0.02: another call in frame 10 gets 0,
    // one in frame 11 keeps 0.02, and one in frame 13 gets -1. A negative step stays negative in a
    // repeated call, so a request for no damping is not lost.
    if (camera->lastUpdateFrame_ == frame)
        deltaTime = deltaTime < 0 ? deltaTime : 0;
    else if (camera->lastUpdateFrame_ != frame - 1)
        deltaTime = -1;
    camera->lastUpdateFrame_ = frame;
    camera->InternalUpdateCameraState(deltaTime);
}

const std::vector<VirtualCameraBase*>& VirtualCameraBase::ActiveCameras() {
    return Registry();
}

void VirtualCameraBase::ResolveParent() {
    parent_.Reset();
    Transform* parentTransform = GetTransform() ? GetTransform()->Parent() : nullptr;
    if (!parentTransform) return;
    if (auto* mixing = parentTransform->GetGameObject()->GetComponent<MixingCamera>())
        if (mixing != this) parent_ = Ref<MixingCamera>(mixing);
}

void VirtualCameraBase::OnEnable() {
    auto& registry = Registry();
    if (std::find(registry.begin(), registry.end(), this) == registry.end()) registry.push_back(this);
    Prioritize();
    previousStateValid_ = false;
    ResolveParent();
    // Must come after ResolveParent, which sets the parent that is told here.
    if (MixingCamera* parent = parent_.Get()) parent->InvalidateChildren();
}

void VirtualCameraBase::OnDisable() {
    std::erase(Registry(), this);
    if (MixingCamera* parent = parent_.Get()) parent->InvalidateChildren();
}

}  // namespace hitch::platform
