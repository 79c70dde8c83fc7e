#include "util/CommonUtility.h"

#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "util/ExtensionUtility.h"

namespace hitch {

namespace {

constexpr float kPortraitAspect = 0.5625f;  // 9:16

/// Share of the screen width that a centred 9:16 area takes (1 unless the screen is wider).
float PortraitWidthShare() {
    const float w = static_cast<float>(platform::Application::ScreenWidth());
    const float h = static_cast<float>(platform::Application::ScreenHeight());
    if (w <= 0 || h <= 0 || w / h <= kPortraitAspect) return 1.0f;
    return h * kPortraitAspect / w;
}

}  // namespace

std::array<platform::Collider*, 1>& CommonUtility::CacheOneColliderArray() {
    static std::array<platform::Collider*, 1> buffer{};
    return buffer;
}

void CommonUtility::CameraRectAdapte(platform::Camera* camera) {
    if (!camera) return;
    const float share = PortraitWidthShare();
    if (share >= 1.0f) return;
    camera->SetRect(platform::Rect((1 - share) * 0.5f, 0, share, 1));
}

void CommonUtility::RestoreCameraRect(platform::Camera* camera) {
    if (camera) camera->SetRect(platform::Rect(0, 0, 1, 1));
}

void CommonUtility::Clear(platform::RenderTexture* renderTexture) {
    ExtensionUtility::SetColor(renderTexture, platform::Color::clear());
}

}  // namespace hitch
