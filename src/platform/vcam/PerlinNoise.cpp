/*
 * Turns a noise profile into camera shake. Each update advances a noise clock, samples the
 * position and rotation layers at that time and adds the result to the state's corrections. The
 * random phases are built by the first sample after the profile or seed changes, so the setters
 * only mark them stale.
 */
#include "platform/vcam/PerlinNoise.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace hitch::platform {

void PerlinNoise::SetProfile(NoiseProfile profile) {
    profile_ = std::move(profile);
    phasesValid_ = false;
}

void PerlinNoise::SetSeed(uint32_t seed) {
    seed_ = seed;
    phasesValid_ = false;
}

void PerlinNoise::EnsurePhases() {
    if (phasesValid_) return;
    phasesValid_ = true;
    const std::string source =
        "vcam.PerlinNoise/" + (GetGameObject() ? GetGameObject()->Name() : std::string());
    // Seed 0 leaves the name-derived seed unchanged, because the product is then 0.
    RandomGenerator rng(Random::DeriveSeed(source.c_str()) ^ (uint64_t{seed_} * 0x9E3779B97F4A7C15ull));
    // Phases far apart on the noise lattice give the axes unrelated paths.
    auto fill = [&rng](std::vector<Vector3>& phases, size_t count) {
        phases.resize(count);
        for (Vector3& p : phases)
            p = {rng.Range(0.0f, 256.0f), rng.Range(0.0f, 256.0f), rng.Range(0.0f, 256.0f)};
    };
    // Both lists draw from one generator, so a change in the number of position layers also shifts
    // the orientation phases.
    fill(positionPhases_, profile_.positionNoise.size());
    fill(orientationPhases_, profile_.orientationNoise.size());
}

void PerlinNoise::Sample(double time, Vector3& position, Vector3& rotation) {
    EnsurePhases();
    position = NoiseProfile::Evaluate(profile_.positionNoise, positionPhases_.data(), time);
    rotation = NoiseProfile::Evaluate(profile_.orientationNoise, orientationPhases_.data(), time);
}

void PerlinNoise::MutateCameraState(CameraState& state, const VirtualCamera& /*camera*/, float deltaTime) {
    // The clock runs on at zero amplitude. A step of 0.02 at gain 2 adds 0.04; a negative step,
    // meaning no previous frame, adds nothing.
    if (deltaTime > 0) noiseTime_ += static_cast<double>(deltaTime) * frequencyGain_;
    if (amplitudeGain_ == 0) return;
    Vector3 position, rotation;
    Sample(noiseTime_, position, rotation);
    state.positionCorrection += state.FinalOrientation() * (position * amplitudeGain_);
    state.orientationCorrection = state.orientationCorrection * Quaternion::Euler(rotation * amplitudeGain_);
}

}  // namespace hitch::platform
