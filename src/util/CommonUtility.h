#pragma once
#include <array>

namespace hitch::platform {
class Collider;
}

namespace hitch {

/// Shared game helpers and buffers.
class CommonUtility {
public:
    /// A reusable one-element collider buffer for non-allocating physics queries (main thread only).
    static std::array<platform::Collider*, 1>& CacheOneColliderArray();
};

}  // namespace hitch
