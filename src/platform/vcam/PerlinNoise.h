#pragma once
#include <cstdint>
#include <vector>

#include "platform/vcam/NoiseProfile.h"
#include "platform/vcam/VirtualCameraStage.h"

namespace hitch::platform {

class FieldReader;

/// Noise stage: shakes the camera with a noise profile scaled by an amplitude gain (0 is
/// still) and sped up by a frequency gain. The shake is a correction on top of the pose, so
/// it never disturbs damping. Its phases come from a seed derived from the application seed
/// and the object's name, so a run repeats exactly.
class PerlinNoise final : public VirtualCameraStage {
public:
    static void Read(PerlinNoise& component, FieldReader& reader);

    StageKind Stage() const override { return StageKind::Noise; }
    void MutateCameraState(CameraState& state, const VirtualCamera& camera, float deltaTime) override;

    const NoiseProfile& Profile() const { return profile_; }
    void SetProfile(NoiseProfile profile);
    float AmplitudeGain() const { return amplitudeGain_; }
    void SetAmplitudeGain(float gain) { amplitudeGain_ = gain; }
    float FrequencyGain() const { return frequencyGain_; }
    void SetFrequencyGain(float gain) { frequencyGain_ = gain; }
    /// Mixed into the derived seed; change it to get another shake of the same profile.
    uint32_t Seed() const { return seed_; }
    void SetSeed(uint32_t seed);

    /// Noise time, seconds scaled by the frequency gain.
    double NoiseTime() const { return noiseTime_; }
    /// The unscaled position (metres, camera axes) and rotation (degrees) shake at `time`.
    void Sample(double time, Vector3& position, Vector3& rotation);

private:
    void EnsurePhases();

    NoiseProfile profile_ = NoiseProfile::Handheld();
    float amplitudeGain_ = 1;
    float frequencyGain_ = 1;
    uint32_t seed_ = 0;
    double noiseTime_ = 0;  ///< seconds × frequency gain
    std::vector<Vector3> positionPhases_;
    std::vector<Vector3> orientationPhases_;
    bool phasesValid_ = false;
};

}  // namespace hitch::platform
