/*
 * Draws arrows, circles, boxes and cones out of single debug lines. Basis supplies the two
 * sideways axes that the arrow head, circle and cone are built on, and DrawCone leaves its base to
 * DrawCircle. Every shape except the plain line stops early when debug drawing is disabled, which
 * saves the geometry work.
 */
#include "util/DebugDrawUtility.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/DebugDraw.h"

namespace hitch {

using platform::Color;
using platform::DebugDraw;
using platform::Quaternion;
using platform::Vector3;

namespace {

/// Two unit vectors perpendicular to `n` and to each other.
void Basis(Vector3 n, Vector3& a, Vector3& b) {
    n = n.normalized();
    // Crossing with up would give almost nothing for a nearly vertical `n`, so right takes over
    // there. `n` must not be zero.
    a = Vector3::Cross(n, std::fabs(n.y) < 0.99f ? Vector3::up() : Vector3::right()).normalized();
    b = Vector3::Cross(n, a).normalized();
}

}  // namespace

void DebugDrawUtility::DrawLine(Vector3 from, Vector3 to, Color color, float duration) {
    DebugDraw::Line(from, to, color, duration);
}

void DebugDrawUtility::DrawArrow(Vector3 from, Vector3 direction, Color color, float headLength,
                                 float headAngle, float duration) {
    if (!DebugDraw::Enabled()) return;
    const Vector3 tip = from + direction;
    DebugDraw::Line(from, tip, color, duration);
    // A zero direction has no axis to build a head around.
    if (direction.sqrMagnitude() == 0) return;
    Vector3 a, b;
    Basis(direction, a, b);
    // `back` and `spread` are the two legs of a triangle, so each head line is headLength long:
    // length 1 at 30 degrees gives 0.866 back and 0.5 sideways.
    const Vector3 back =
        -direction.normalized() * headLength * std::cos(headAngle * platform::Mathf::Deg2Rad);
    const float spread = headLength * std::sin(headAngle * platform::Mathf::Deg2Rad);
    for (Vector3 side : {a, -a, b, -b}) DebugDraw::Line(tip, tip + back + side * spread, color, duration);
}

void DebugDrawUtility::DrawCircle(Vector3 centre, Vector3 normal, float radius, Color color, int segments,
                                  float duration) {
    if (!DebugDraw::Enabled() || segments < 3) return;
    Vector3 a, b;
    // A zero normal falls back to up, giving a horizontal circle.
    Basis(normal.sqrMagnitude() > 0 ? normal : Vector3::up(), a, b);
    Vector3 previous = centre + a * radius;
    // Running up to and including `segments` brings the last point back to the first and closes
    // the ring.
    for (int i = 1; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments * 2 * platform::Mathf::PI;
        const Vector3 p = centre + (a * std::cos(t) + b * std::sin(t)) * radius;
        DebugDraw::Line(previous, p, color, duration);
        previous = p;
    }
}

void DebugDrawUtility::DrawWireCube(Vector3 centre, Vector3 size, Quaternion rotation, Color color,
                                    float duration) {
    if (!DebugDraw::Enabled()) return;
    const Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 of the index choose the positive side in x, y and z: corner 5 is (+x, -y,
    // +z).
    auto corner = [&](int i) {
        return centre + rotation * Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    };
    // An edge joins corners that differ in one bit. Starting only where that bit is clear draws
    // each of the 12 edges once.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) DebugDraw::Line(corner(i), corner(i | bit), color, duration);
}

void DebugDrawUtility::DrawCone(Vector3 apex, Vector3 direction, float angle, Color color, int segments,
                                float duration) {
    if (!DebugDraw::Enabled() || direction.sqrMagnitude() == 0) return;
    const float height = direction.magnitude();
    // The angle is measured from the axis, in degrees: height 10 at 45 gives radius 10. The clamp
    // keeps the tangent finite, as it grows without limit towards 90.
    const float radius =
        height * std::tan(platform::Mathf::Clamp(angle, 0.0f, 89.0f) * platform::Mathf::Deg2Rad);
    const Vector3 baseCentre = apex + direction;
    DrawCircle(baseCentre, direction, radius, color, segments, duration);
    Vector3 a, b;
    Basis(direction, a, b);
    // With fewer than three segments DrawCircle draws no base, but these four side lines still
    // appear.
    for (Vector3 side : {a, -a, b, -b}) DebugDraw::Line(apex, baseCentre + side * radius, color, duration);
}

}  // namespace hitch
