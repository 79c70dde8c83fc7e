/*
 * Reads the summed impulse signal at the camera's final position and adds it to the state's
 * corrections, leaving the raw pose alone.
 */
#include "platform/vcam/ImpulseListener.h"

#include "platform/vcam/ImpulseManager.h"

namespace hitch::platform {

void ImpulseListener::MutateCameraState(CameraState& state, const VirtualCamera& /*camera*/,
                                        float /*deltaTime*/) {
    if (gain_ == 0) return;
    Vector3 signal;
    if (!ImpulseManager::GetSignalAt(state.FinalPosition(), channelMask_, signal)) return;
    signal *= gain_;
    const Quaternion orientation = state.FinalOrientation();
    // The tilt below needs camera axes in both modes; for a world signal, the position line turns
    // it straight back.
    const Vector3 local = useCameraSpace_ ? signal : Quaternion::Inverse(orientation) * signal;
    state.positionCorrection += orientation * local;
    // With a gain of 2, a local y of -0.5 pitches the camera by +1 degree, which looks down.
    if (rotationGain_ != 0)
        state.orientationCorrection = state.orientationCorrection *
                                      Quaternion::Euler(-local.y * rotationGain_, local.x * rotationGain_, 0);
}

}  // namespace hitch::platform
