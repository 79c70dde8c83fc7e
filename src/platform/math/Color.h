/*
 * Defines a small colour value type with named constants, channel-wise operators, and declarations
 * for blending, hex parsing and byte packing. The operators do not clamp, so a result may leave
 * 0..1 and stays that way until ToRGBA8 limits it.
 */
#pragma once
#include <cstdint>
#include "platform/math/Vector4.h"

namespace hitch::platform {

/// Linear RGBA colour with float channels in 0..1.
struct Color {
    // A default colour is opaque black, not clear().
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // Limits t to 0..1, while LerpUnclamped extrapolates: from black to white, t = 2 gives 2 in r,
    // g and b.
    static Color Lerp(Color a, Color b, float t);
    static Color LerpUnclamped(Color a, Color b, float t);
    /// From 8-bit channels.
    static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    /// Parses "#RRGGBB" or "#RRGGBBAA"; false on bad input.
    static bool TryParseHtml(const char* text, Color& out);
    /// Perceived gray value (0.299, 0.587, 0.114 weights).
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    uint32_t ToRGBA8() const;

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too, so dimming by 0.5f also halves the opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Alpha takes part here as well: white() - red() is {0, 1, 1, 0}.
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    bool operator==(Color o) const;
    bool operator!=(Color o) const { return !(*this == o); }
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }
};

}  // namespace hitch::platform
