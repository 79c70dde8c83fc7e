#pragma once
#include "platform/math/Vector3.h"

namespace hitch::platform {

/// Axis-aligned bounding box by centre and extents (half size).
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    /// From centre and full size.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx);
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount);
    bool Contains(Vector3 p) const;
    bool Intersects(const Bounds& o) const;
    /// Nearest point of the box to p (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
    float SqrDistance(Vector3 p) const;
    /// Ray hit distance along a normalised direction; false when missed.
    bool IntersectRay(Vector3 origin, Vector3 direction, float& distance) const;
};

}  // namespace hitch::platform
