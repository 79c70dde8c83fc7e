/*
 * Box arithmetic on a centre and half sizes. Most methods derive the min and max corners, work
 * axis by axis, and go back through SetMinMax when the box changes.
 */
#include "platform/math/Bounds.h"

#include <cmath>

namespace hitch::platform {

// Corners (0, 0, 0) and (4, 2, 2) give extents and centre (2, 1, 1). mn must not exceed mx on any
// axis, or extents turn negative.
void Bounds::SetMinMax(Vector3 mn, Vector3 mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
}

// The current box always counts towards the result, so start a union from its first point, not
// from a default box.
void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

// The amount is added to the full size: 2 moves each face out by 1.
void Bounds::Expand(float amount) {
    float half = amount * 0.5f;
    extents += Vector3(half, half, half);
}

bool Bounds::Contains(Vector3 p) const {
    Vector3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

// Boxes that merely touch count as intersecting.
bool Bounds::Intersects(const Bounds& o) const {
    Vector3 mn = min(), mx = max(), omn = o.min(), omx = o.max();
    return mn.x <= omx.x && mx.x >= omn.x && mn.y <= omx.y && mx.y >= omn.y && mn.z <= omx.z && mx.z >= omn.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
    Vector3 mn = min(), mx = max();
    return {Mathf::Clamp(p.x, mn.x, mx.x), Mathf::Clamp(p.y, mn.y, mx.y), Mathf::Clamp(p.z, mn.z, mx.z)};
}

float Bounds::SqrDistance(Vector3 p) const {
    return (p - ClosestPoint(p)).sqrMagnitude();
}

bool Bounds::IntersectRay(Vector3 origin, Vector3 direction, float& distance) const {
    // Slab method: intersect the ray's parameter interval with each axis slab.
    Vector3 mn = min(), mx = max();
    // Starting at 0 ignores hits behind the origin and gives distance 0 when the origin is inside.
    float tNear = 0.0f;
    float tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        float o = origin[axis];
        float d = direction[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < mn[axis] || o > mx[axis]) return false;  // parallel and outside this slab
            continue;
        }
        float t1 = (mn[axis] - o) / d;
        float t2 = (mx[axis] - o) / d;
        // A negative direction meets the max face first, so the pair is put in order.
        if (t1 > t2) std::swap(t1, t2);
        tNear = Mathf::Max(tNear, t1);
        tFar = Mathf::Min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // Written only on a hit. For a box from -1 to 1, a ray from (-5, 0, 0) along +x gives 4.
    distance = tNear;
    return true;
}

}  // namespace hitch::platform
