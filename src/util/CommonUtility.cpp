/*
 * Answers questions about screen shape, time and hashing, and fits a camera to the screen. One
 * portrait aspect decides both what counts as wide and how far CameraRectAdapte narrows the
 * viewport, so the two change together.
 */
#include "util/CommonUtility.h"
#include "platform/math/Mathf.h"
#include "platform/uikit/Screen.h"

#include <chrono>

#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "util/ExtensionUtility.h"

namespace hitch {

using namespace platform;

// Each call hands out the same static slot, so read a hit before the next query overwrites it.
std::array<Collider*, 1>& CommonUtility::CacheOneColliderArray() {
    static std::array<Collider*, 1> buffer{};
    return buffer;
}

namespace {
constexpr float kPortraitAspect = 0.5625f;  // 9:16
}

bool CommonUtility::IsWidthScreen() {
    return IsWidthScreen(Application::ScreenWidth(), Application::ScreenHeight());
}

bool CommonUtility::IsWidthScreen(int width, int height) {
    // A height of zero or less counts as not wide, which keeps the division away from zero. 1080 ×
    // 1920 is exactly 0.5625 and so not wide.
    return height > 0 && static_cast<float>(width) / static_cast<float>(height) > kPortraitAspect;
}

float CommonUtility::WidthScreenWidthScale() {
    return WidthScreenWidthScale(Application::ScreenWidth(), Application::ScreenHeight());
}

float CommonUtility::WidthScreenWidthScale(int width, int height) {
    if (!IsWidthScreen(width, height)) return 1;
    // The wide test has already ruled out a zero width. 1000 × 1000 gives 0.5625.
    return static_cast<float>(height) * kPortraitAspect / static_cast<float>(width);
}

double CommonUtility::NowUnixTime() {
    return ExtensionUtility::ConvertToUnixTimestamp(std::chrono::system_clock::now());
}

bool CommonUtility::RandomBoolean() {
    return Random::Value() > 0.5f;
}

int32_t CommonUtility::CombineHashCodes(int32_t h1, int32_t h2) {
    // Unsigned arithmetic makes overflow wrap. Order matters: (1, 2) gives 35, (2, 1) gives 67.
    return static_cast<int32_t>((static_cast<uint32_t>(h1) * 33u) ^ static_cast<uint32_t>(h2));
}

std::string CommonUtility::GetPlaceSuffix(int place) {
    switch (place) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

void CommonUtility::CameraRectAdapte(platform::Camera* camera) {
    if (!camera) return;
    const float share = WidthScreenWidthScale();
    if (share >= 1.0f) return;
    // A share of 0.5625 starts at x = 0.21875, leaving equal bars on both sides.
    camera->SetRect(platform::Rect((1 - share) * 0.5f, 0, share, 1));
}

void CommonUtility::RestoreCameraRect(platform::Camera* camera) {
    if (camera) camera->SetRect(platform::Rect(0, 0, 1, 1));
}

void CommonUtility::Clear(platform::RenderTexture* renderTexture) {
    ExtensionUtility::SetColor(renderTexture, platform::Color::clear());
}

bool CommonUtility::ScreenHaveNotch() {
    const Rect safe = Screen::SafeArea();
    return !Mathf::Approximately(safe.width, static_cast<float>(Screen::Width())) ||
           !Mathf::Approximately(safe.height, static_cast<float>(Screen::Height()));
}

}  // namespace hitch
