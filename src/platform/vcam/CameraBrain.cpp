/*
 * Picks the live virtual camera on each run, updates it, mixes in the outgoing one while a blend
 * lasts, and writes the result to its object's transform and camera lens. A player loop hook calls
 * UpdateBrain while the component is enabled, and ManualUpdate runs the same step on demand.
 * output_ remembers the last picture, from which a blend starts when the outgoing camera can't
 * supply one.
 */
#include "platform/vcam/CameraBrain.h"

#include "platform/core/GameObject.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace hitch::platform {

namespace {
bool Usable(const VirtualCameraBase* c) {
    return c && !c->IsDestroyed() && c->IsActiveAndEnabled();
}
}  // namespace

VirtualCameraBase* CameraBrain::ChooseLiveCamera() {
    VirtualCameraBase* best = nullptr;
    for (VirtualCameraBase* c : VirtualCameraBase::ActiveCameras()) {
        if (!Usable(c) || c->ParentCamera()) continue;
        if (!best || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

float CameraBrain::BlendProgress() const {
    if (!blending_ || blend_.time <= 0) return 1.0f;
    return std::min(1.0f, blendElapsed_ / blend_.time);
}

void CameraBrain::OnEnable() {
    // An id of 0 means no hook, so enabling twice adds just one. The hook captures this and has to
    // go in OnDisable.
    if (hookId_ == 0)
        hookId_ = PlayerLoop::AddHook(LoopStage::CameraBrain, "CameraBrain", [this] { UpdateBrain(); });
}

void CameraBrain::OnDisable() {
    if (hookId_ != 0) PlayerLoop::RemoveHook(hookId_);
    hookId_ = 0;
}

void CameraBrain::ManualUpdate() {
    UpdateBrain();
}

void CameraBrain::StartBlendTo(VirtualCameraBase* incoming) {
    VirtualCameraBase* outgoing = active_.Get();
    active_ = Ref<VirtualCameraBase>(incoming);
    // With no picture shown yet there is nothing to blend from, so the first camera cuts in.
    if (!hasOutput_ || defaultBlend_.IsCut()) {
        blending_ = false;
        blendFrom_.Reset();
        return;
    }
    if (blending_ || !Usable(outgoing)) {
        // Interrupted blend, or the old camera is gone: blend from the picture as it is.
        blendFrom_.Reset();
        blendFromState_ = output_;
    } else {
        blendFrom_ = Ref<VirtualCameraBase>(outgoing);
        blendFromState_ = outgoing->State();
    }
    blending_ = true;
    // A copy, so changing the default later leaves a running blend alone.
    blend_ = defaultBlend_;
    blendElapsed_ = 0;
}

void CameraBrain::UpdateBrain() {
    if (IsDestroyed()) return;
    const int frame = Time::FrameCount();
    // Time moves once per frame even when a manual update ran before the regular one.
    const float deltaTime =
        lastUpdateFrame_ == frame ? 0.0f : (ignoreTimeScale_ ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    lastUpdateFrame_ = frame;

    VirtualCameraBase* live = ChooseLiveCamera();
    if (!live) {
        // Nothing to show: the engine camera keeps its last pose.
        active_.Reset();
        // output_ and hasOutput_ stay, so the next camera to go live blends from this last picture
        // unless the default is a cut.
        blending_ = false;
        blendFrom_.Reset();
        return;
    }
    if (live != active_.Get()) StartBlendTo(live);

    if (blending_) {
        if (VirtualCameraBase* from = blendFrom_.Get(); from && Usable(from)) {
            VirtualCameraBase::UpdateVirtualCamera(from, deltaTime);
            // Refreshed while the outgoing camera is usable; once it isn't, its last state stays
            // as the start.
            blendFromState_ = from->State();
        }
    }
    VirtualCameraBase::UpdateVirtualCamera(live, deltaTime);

    CameraState result = live->State();
    if (blending_) {
        blendElapsed_ += deltaTime;
        // blend_.time is above 0 here, as StartBlendTo treats zero as a cut. With 2 s and steps of
        // 0.02 s the first frame already blends at 0.01.
        if (blendElapsed_ >= blend_.time) {
            blending_ = false;
            blendFrom_.Reset();
        } else {
            result = CameraState::Lerp(blendFromState_, result, blend_.Evaluate(blendElapsed_ / blend_.time));
        }
    }
    ApplyOutput(result);
}

void CameraBrain::ApplyOutput(const CameraState& state) {
    output_ = state;
    hasOutput_ = true;
    GetTransform()->SetPositionAndRotation(state.FinalPosition(), state.FinalOrientation());
    ApplyLens(state.lens);
}

Camera* CameraBrain::OutputCamera() const {
    // Looked up on first use, and again while none is found.
    if (!outputCamera_) outputCamera_ = Ref<Camera>(GetComponent<Camera>());
    return outputCamera_.Get();
}

void CameraBrain::ApplyLens(const LensSettings& lens) {
    Camera* camera = OutputCamera();
    if (!camera) return;
    camera->SetFieldOfView(lens.fieldOfView);
    camera->SetNearClipPlane(lens.nearClipPlane);
    camera->SetFarClipPlane(lens.farClipPlane);
}

}  // namespace hitch::platform
