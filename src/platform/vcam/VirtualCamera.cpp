/*
 * Finds the stages on the camera's object and runs them over a fresh state in each update. A stage
 * that is enabled or disabled marks its owner's cache dirty, and the next lookup or update
 * rebuilds it from the component list. The update starts from the transform's pose, passes the
 * state through body, aim, noise and extensions, then stores it and writes the pose back.
 */
#include "platform/vcam/VirtualCamera.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace hitch::platform {

VirtualCamera* VirtualCameraStage::Owner() const {
    return GetComponent<VirtualCamera>();
}

void VirtualCameraStage::OnEnable() {
    if (VirtualCamera* owner = Owner()) owner->InvalidateStages();
}

void VirtualCameraStage::OnDisable() {
    if (VirtualCamera* owner = Owner()) owner->InvalidateStages();
}

VirtualCameraStage* VirtualCamera::Body() const {
    RefreshStages();  // the cached stage may be out of date
    return Usable(body_) ? body_ : nullptr;
}

VirtualCameraStage* VirtualCamera::Aim() const {
    RefreshStages();  // the cached stage may be out of date
    return Usable(aim_) ? aim_ : nullptr;
}

VirtualCameraStage* VirtualCamera::Noise() const {
    RefreshStages();  // the cached stage may be out of date
    return Usable(noise_) ? noise_ : nullptr;
}

void VirtualCamera::RefreshStages() const {
    if (!stagesDirty_) return;
    stagesDirty_ = false;
    body_ = aim_ = noise_ = nullptr;
    extensionCount_ = 0;
    GameObject* go = GetGameObject();
    if (!go) return;
    for (const auto& c : go->Components()) {
        auto* stage = dynamic_cast<VirtualCameraStage*>(c.get());
        // Disabled and destroyed stages are skipped, so a second body on the object takes over
        // once the first is disabled.
        if (!Usable(stage)) continue;
        switch (stage->Stage()) {
            case StageKind::Body:
                if (!body_) body_ = stage;
                break;
            case StageKind::Aim:
                if (!aim_) aim_ = stage;
                break;
            case StageKind::Noise:
                if (!noise_) noise_ = stage;
                break;
            case StageKind::Finalize:
                if (extensionCount_ < MaxExtensions)
                    extensions_[extensionCount_++] = stage;
                else
                    Debug::LogWarning("Virtual camera '" + go->Name() + "' has more extensions than it uses");
                break;
        }
    }
}

void VirtualCamera::OnEnable() {
    VirtualCameraBase::OnEnable();
    stagesDirty_ = true;
}

void VirtualCamera::InternalUpdateCameraState(float deltaTime) {
    // After enabling or InvalidatePreviousState there is nothing to damp from, which -1 tells the
    // stages.
    if (!previousStateValid_) deltaTime = -1;
    RefreshStages();
    Transform* transform = GetTransform();

    CameraState s;
    s.lens = lens_;
    s.rawPosition = transform->Position();
    s.rawOrientation = transform->Rotation();
    if (Transform* lookAt = ResolvedLookAt()) {
        s.referenceLookAt = lookAt->Position();
        s.hasLookAt = true;
    }
    // Usable is tested again before each call, since a stage that has just run can have disabled a
    // later one.
    if (Usable(body_)) body_->MutateCameraState(s, *this, deltaTime);
    if (Usable(aim_)) aim_->MutateCameraState(s, *this, deltaTime);
    if (Usable(noise_)) noise_->MutateCameraState(s, *this, deltaTime);
    for (int i = 0; i < extensionCount_; ++i)
        if (Usable(extensions_[i])) extensions_[i]->MutateCameraState(s, *this, deltaTime);

    // Stored only after the stages have run, so a stage that reads camera.State() sees the
    // previous update's result.
    state_ = s;
    previousStateValid_ = true;
    // Only the raw pose goes back. With the corrections written too, the next update would start
    // from a shaken pose and the shake could pile up.
    transform->SetPositionAndRotation(s.rawPosition, s.rawOrientation);
}

}  // namespace hitch::platform
