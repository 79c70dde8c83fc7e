#pragma once
#include "platform/vcam/VirtualCameraStage.h"

namespace hitch::platform {

class FieldReader;

/// Extension stage that adds the summed signal of the impulses it hears to the camera, after
/// noise, as a position shake and optionally a small tilt.
class ImpulseListener final : public VirtualCameraStage {
public:
    static void Read(ImpulseListener& component, FieldReader& reader);

    StageKind Stage() const override { return StageKind::Finalize; }
    void MutateCameraState(CameraState& state, const VirtualCamera& camera, float deltaTime) override;

    unsigned ChannelMask() const { return channelMask_; }
    void SetChannelMask(unsigned mask) { channelMask_ = mask; }
    float Gain() const { return gain_; }
    void SetGain(float gain) { gain_ = gain; }
    /// The signal's axes are the camera's (down is down in the picture) rather than the world's.
    bool UseCameraSpace() const { return useCameraSpace_; }
    void SetUseCameraSpace(bool use) { useCameraSpace_ = use; }
    float RotationGain() const { return rotationGain_; }
    void SetRotationGain(float degreesPerMetre) { rotationGain_ = degreesPerMetre; }

private:
    unsigned channelMask_ = 1;
    float gain_ = 1;
    bool useCameraSpace_ = true;
    float rotationGain_ = 0;  ///< degrees of pitch and yaw per metre of signal
};

}  // namespace hitch::platform
