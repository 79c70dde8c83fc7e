#pragma once
#include <vector>

#include "platform/math/Vector3.h"

namespace hitch::platform {
class Collider;
class Graphic;
}  // namespace hitch::platform

namespace hitch {

/// Small stateless helpers shared across the game (extension-style operations on engine types).
class ExtensionUtility {
public:
    /// Keeps the graphic's colour and sets its alpha (nothing for no graphic).
    static void SetAlpha(platform::Graphic* graphic, float a);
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
};

}  // namespace hitch
