/*
 * Implements interpolation, projection, angles and damped motion for 3D vectors. The functions
 * keep no state of their own; SmoothDamp carries its state in the velocity reference, which the
 * caller must keep from one call to the next. Near-zero lengths are caught before the divisions in
 * the angle, projection and slerp code, so these return a plain fallback instead of NaN.
 */
#include "platform/math/Vector3.h"

namespace hitch::platform {

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Turns the direction at an even rate and blends the length separately. From (1, 0, 0) to (0, 2,
// 0) at t 0.5 the turn is 45 degrees and the length 1.5, giving about (1.06, 1.06, 0).
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float magA = a.magnitude();
    float magB = b.magnitude();
    // A vector this short has no usable direction, so a straight blend replaces the turn.
    if (magA < 1e-5f || magB < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 na = a / magA;
    Vector3 nb = b / magB;
    float c = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(c);
    if (theta < 1e-4f) return LerpUnclamped(a, b, t);
    // Unit vector perpendicular to na in the plane of the turn; any perpendicular for opposite inputs.
    Vector3 perp = (nb - na * c).normalized();
    // Opposite inputs leave no perpendicular part and so define no plane of turn. Crossing with
    // right picks one, and up takes over when na itself lies along right.
    if (perp == zero()) {
        perp = Cross(na, right()).normalized();
        if (perp == zero()) perp = Cross(na, up()).normalized();
    }
    Vector3 dir = na * std::cos(theta * t) + perp * std::sin(theta * t);
    return dir * (magA + (magB - magA) * t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 delta = target - current;
    float sqrDist = delta.sqrMagnitude();
    if (sqrDist == 0.0f || (maxDistance >= 0.0f && sqrDist <= maxDistance * maxDistance)) return target;
    return current + delta / std::sqrt(sqrDist) * maxDistance;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sqrMag = v.sqrMagnitude();
    if (sqrMag <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrMag) * maxLength;
}

// Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) gives 6 /
// 4 = 1.5, hence (3, 0, 0).
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < 1e-10f) return zero();
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

// Removes the part along the normal; a near-zero normal leaves v unchanged because Project then
// returns zero.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

// Needs a unit normal, since its length enters the result squared. With up as the normal, (1, -1,
// 0) becomes (1, 1, 0).
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

// Only the side the axis points to matters, not its length: forward to right crosses to up, so
// about up the angle is +90.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

// Moves like a critically damped spring, reading and updating velocity. A time step that is zero,
// negative or NaN leaves both position and velocity as they were.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling the exponential. A smoothTime of 0.2 and a step of 0.1
    // give omega 10 and x 1, so 1 / 2.715 = 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    // Limiting the offset limits the speed. The target is then shifted to match, so the real one
    // has to be kept in originalTo for the overshoot test.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never pass the target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        // Clearing the velocity as well stops the next call from carrying on past the target.
        output = originalTo;
        velocity = zero();
    }
    return output;
}

}  // namespace hitch::platform
