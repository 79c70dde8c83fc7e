#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/framework/EventService.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "util/RangeInt.h"

#include "platform/math/Color.h"

namespace hitch::platform {
class Graphic;
class Collider;
class ParticleSystem;
class RenderTexture;
}  // namespace hitch::platform

namespace hitch {

/// Helpers over engine and standard types shared across the game.
class ExtensionUtility {
public:
    /// Keeps the graphic's colour and sets its alpha (nothing for no graphic).
    static void SetAlpha(platform::Graphic* graphic, float a);
    /// Whole seconds from 1970-01-01 00:00:00 UTC to `time`, rounded down.
    static double ConvertToUnixTimestamp(std::chrono::system_clock::time_point time);
    /// A uniform integer from min to max, both included.
    static int Random(const RangeInt& range) { return range.RandomValue(); }
    /// A uniformly chosen element, or null for a missing or empty list.
    template <class T>
    static const T* RandomElement(const std::vector<T>* list) {
        if (!list || list->empty()) return nullptr;
        return &(*list)[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(list->size())))];
    }
    /// Swaps each of the first n − 1 positions (n = count, or min(count, shuffleCount) when
    /// shuffleCount ≥ 0) with a uniformly chosen later position of the whole list.
    template <class T>
    static void Shuffle(std::vector<T>* list, int shuffleCount = -1) {
        if (!list) return;
        const int count = static_cast<int>(list->size());
        const int n = shuffleCount >= 0 ? std::min(count, shuffleCount) : count;
        for (int i = 0; i < n - 1; ++i) {
            const int j = platform::Random::Range(i + 1, count);
            std::swap((*list)[static_cast<size_t>(i)], (*list)[static_cast<size_t>(j)]);
        }
    }

    static void ResetTransformLocal(platform::Transform* transform, bool ignorePosition = false,
                                    bool ignoreRotation = false, bool ignoreScale = false);
    /// Copies target's world position and rotation to `from`.
    static void AlignTransforms(platform::Transform* from, const platform::Transform* target);
    /// The first T on a parent, grandparent … of `start` (not on `start` itself).
    template <class T>
    static T* FindComponentThroughParent(const platform::Transform* start) {
        for (const platform::Transform* t = start ? start->Parent() : nullptr; t; t = t->Parent())
            if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    /// Names from just below `stopNode` (or the root) down to `target`, top first.
    static std::vector<std::string> GetHierarchyNames(const platform::Transform* target,
                                                      const platform::Transform* stopNode = nullptr);
    /// Follows the names child by child; null when one is missing or the input is.
    static platform::Transform* FindChildByHierarchyNames(const platform::Transform* parent,
                                                          const std::vector<std::string>* hierarchyNames);
    /// One nested child per "/"-separated part under `root`, each with a reset local
    /// transform; returns the deepest.
    static platform::Transform* CreateHierarchy(platform::Transform* root, std::string_view hierarchyPath);
    /// The object's names from the root down, each followed by "/"; "null game object" for none.
    static std::string PathInScene(const platform::GameObject* gameObject);
    static void SetActive(const std::vector<platform::GameObject*>& gameObjects, bool isActive);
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

    static platform::Vector3 ChannelMultiply(platform::Vector3 a, platform::Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static platform::Vector3 ChannelDivide(platform::Vector3 a, platform::Vector3 b) {
        return {a.x / b.x, a.y / b.y, a.z / b.z};
    }
    static platform::Vector4 ToPositionVector4(platform::Vector3 p) { return {p.x, p.y, p.z, 1}; }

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
    static void DisablePlayOnAwake(const std::vector<platform::ParticleSystem*>& fxs) {
        DisablePlayOnAwake(&fxs);
    }

    /// Clears the texture's colour and depth to `color`, leaving the previously active render
    /// target active afterwards (nothing for no texture).
    static void SetColor(platform::RenderTexture* renderTexture, platform::Color color);
};

}  // namespace hitch
