/*
 * Defines a small value type for 2D maths that is passed by copy and starts at zero. The operators
 * build new vectors, while the compound assignments and Normalize change the object in place.
 * Distance, normalisation and equality are all built on the same two length functions, so a change
 * to either of those reaches the others. The lower-case static functions return constants.
 */
#pragma once
#include "platform/math/Mathf.h"

namespace hitch::platform {

/// Two-component vector (screen points, UI positions).
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, so it is the cheaper choice for comparing lengths; the limit must
    // then be squared too.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// Zero vector for near-zero input.
    Vector2 normalized() const;
    // A vector of length 1e-5 or less becomes zero rather than a unit vector, so callers cannot
    // rely on a length of 1 afterwards.
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    /// Unsigned angle in degrees.
    static float Angle(Vector2 from, Vector2 to);
    /// Signed angle in degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    // Works on each component separately, so the result can be neither input: (1, 5) and (2, 3)
    // give (1, 3).
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Zero is not checked: dividing by it yields infinities or NaN, which is why normalized()
    // tests the length first.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    /// Approximate equality, as the engine compares vectors.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // Vectors less than 1e-5 apart count as equal. Such equality is not transitive, so it does not
    // suit hash keys or strict change detection. A NaN component makes a vector unequal even to
    // itself.
    bool operator!=(Vector2 o) const { return !(*this == o); }
    // Index 0 is x and every other value gives y; there is no range check.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }
};
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

}  // namespace hitch::platform
