#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Random.h"
#include "platform/math/Color.h"

namespace hitch::platform {
class Camera;
class Collider;
class RenderTexture;
}  // namespace hitch::platform

namespace hitch {

/// Small stateless helpers shared across the game.
class CommonUtility {
public:
    /// White with alpha 0.
    static constexpr platform::Color WhiteClearColor{1, 1, 1, 0};
    /// A reusable one-element collider buffer for non-allocating physics queries (main thread only).
    static std::array<platform::Collider*, 1>& CacheOneColliderArray();

    /// The screen is wider than 9:16 (width ÷ height > 0.5625).
    static bool IsWidthScreen();
    static bool IsWidthScreen(int width, int height);
    /// The share of the width a centred 9:16 area takes on a wide screen, else 1.
    static float WidthScreenWidthScale();
    static float WidthScreenWidthScale(int width, int height);

    /// Whole seconds since 1970-01-01 UTC, now.
    static double NowUnixTime();
    static bool RandomBoolean();
    /// Swaps each position from `startShuffleIndex` on with a uniformly chosen position at or
    /// after it.
    template <class T>
    static void ShuffleArray(std::vector<T>& array, int startShuffleIndex = 0) {
        const int count = static_cast<int>(array.size());
        if (count <= 1 || startShuffleIndex >= count) return;
        for (int i = std::max(0, startShuffleIndex); i < count; ++i) {
            const int j = platform::Random::Range(i, count);
            std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
        }
    }
    /// (h1 × 33) XOR h2 in 32-bit wrapping arithmetic.
    static int32_t CombineHashCodes(int32_t h1, int32_t h2);
    /// "st", "nd", "rd" for 1, 2, 3; "th" for everything else.
    static std::string GetPlaceSuffix(int place);

    /// On a screen wider than 9:16, narrows the camera's viewport to the centred 9:16 area
    /// (x = (1 − s) / 2, width = s, full height); otherwise, or for no camera, nothing.
    static void CameraRectAdapte(platform::Camera* camera);
    /// Full viewport (0, 0, 1, 1); nothing for no camera.
    static void RestoreCameraRect(platform::Camera* camera);
    /// Clears the texture's colour and depth to transparent black (nothing for no texture).
    static void Clear(platform::RenderTexture* renderTexture);

    /// The safe area differs from the full screen in width or height.
    static bool ScreenHaveNotch();
};

}  // namespace hitch
