#pragma once

namespace hitch::platform {

/// Registers the virtual-camera components with the component registry under these type
/// names: "VirtualCamera", "MixingCamera", "CameraBrain", "OrbitalFollow", "Composer",
/// "LookDownBody", "PerlinNoise", "ImpulseSource", "ImpulseListener". Safe to call again.
///
/// Fields (all optional; missing ones keep the defaults):
/// - every virtual camera: priority (int), follow, lookAt (references to objects or components)
/// - VirtualCamera: lens {fieldOfView, nearClipPlane, farClipPlane}
/// - MixingCamera: weights (up to 8 numbers, by child order)
/// - CameraBrain: defaultBlend {style ("Cut", "EaseInOut", … or 0-6), time}, ignoreTimeScale
/// - OrbitalFollow: followOffset, headingBias, damping ([x, y, z] seconds)
/// - Composer: trackedObjectOffset, horizontalDamping, verticalDamping
/// - LookDownBody: followOffset, bindToTargetHeading, damping
/// - PerlinNoise: noiseProfile {positionNoise, orientationNoise: [{x, y, z: {frequency,
///   amplitude, constant}}]}, amplitudeGain, frequencyGain, seed
/// - ImpulseSource: defaultVelocity, impulseDefinition {shape ("Custom", "Recoil", "Bump",
///   "Explosion", "Rumble"), customShape (curve), duration, channelMask, dissipationDistance}
/// - ImpulseListener: channelMask, gain, useCameraSpace, rotationGain
void RegisterVirtualCameraComponents();

}  // namespace hitch::platform
