#pragma once
#include <vector>

#include "platform/math/Vector3.h"

#include "platform/math/Color.h"

namespace hitch::platform {
class Collider;
class ParticleSystem;
class RenderTexture;
}  // namespace hitch::platform

namespace hitch {

/// Small stateless helpers shared across the game (extension-style operations on engine types).
class ExtensionUtility {
public:
    /// Enables or disables each collider (missing entries, or a missing list, are skipped).
    static void SetEnable(const std::vector<platform::Collider*>* colliders, bool isEnable);
    static void SetEnable(const std::vector<platform::Collider*>& colliders, bool isEnable) {
        SetEnable(&colliders, isEnable);
    }
    /// Mean of the colliders' bounding-box centres. A missing list is an argument error naming
    /// "colliders"; missing entries are left out; an empty list gives the zero vector.
    static platform::Vector3 GetAverageCenterPosition(const std::vector<platform::Collider*>* colliders);
    static platform::Vector3 GetAverageCenterPosition(const std::vector<platform::Collider*>& colliders) {
        return GetAverageCenterPosition(&colliders);
    }

    /// Particle batches, each effect with its children; missing lists and entries are skipped.
    static void Play(const std::vector<platform::ParticleSystem*>* fxs);
    static void Play(const std::vector<platform::ParticleSystem*>& fxs) { Play(&fxs); }
    /// Stops emitting; live particles fade out over their lifetime.
    static void Stop(const std::vector<platform::ParticleSystem*>* fxs);
    static void Stop(const std::vector<platform::ParticleSystem*>& fxs) { Stop(&fxs); }
    /// Stops emitting and removes the live particles at once.
    static void StopAndClear(const std::vector<platform::ParticleSystem*>* fxs);
    static void StopAndClear(const std::vector<platform::ParticleSystem*>& fxs) { StopAndClear(&fxs); }
    /// Turns off the automatic start of each effect.
    static void DisablePlayOnAwake(const std::vector<platform::ParticleSystem*>* fxs);
    static void DisablePlayOnAwake(const std::vector<platform::ParticleSystem*>& fxs) { DisablePlayOnAwake(&fxs); }

    /// Clears the texture's colour and depth to `color`, leaving the previously active render
    /// target active afterwards (nothing for no texture).
    static void SetColor(platform::RenderTexture* renderTexture, platform::Color color);
};

}  // namespace hitch
