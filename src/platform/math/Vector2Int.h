#pragma once

namespace hitch::platform {

/// A pair of integers, such as a size in pixels.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}
    constexpr bool operator==(const Vector2Int&) const = default;
};

}  // namespace hitch::platform
