#include "util/CommonUtility.h"
#include "camera/GameMainCamera.h"
#include "camera/UICamera.h"
#include "util/GameLogicException.h"
#include "platform/math/Mathf.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "platform/uikit/Screen.h"

#include <chrono>

#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "util/ExtensionUtility.h"

namespace hitch {

using namespace platform;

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
    return height > 0 && static_cast<float>(width) / static_cast<float>(height) > kPortraitAspect;
}

float CommonUtility::WidthScreenWidthScale() {
    return WidthScreenWidthScale(Application::ScreenWidth(), Application::ScreenHeight());
}

float CommonUtility::WidthScreenWidthScale(int width, int height) {
    if (!IsWidthScreen(width, height)) return 1;
    return static_cast<float>(height) * kPortraitAspect / static_cast<float>(width);
}

double CommonUtility::NowUnixTime() {
    return ExtensionUtility::ConvertToUnixTimestamp(std::chrono::system_clock::now());
}

bool CommonUtility::RandomBoolean() {
    return Random::Value() > 0.5f;
}

int32_t CommonUtility::CombineHashCodes(int32_t h1, int32_t h2) {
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

RoutineHandle CommonUtility::StartCoroutine(Routine routine) {
    CoroutineSystem* system = CoroutineSystem::Current();
    return system ? system->StartCoroutine(std::move(routine)) : RoutineHandle{};
}

void CommonUtility::StopCoroutine(RoutineHandle handle) {
    if (CoroutineSystem* system = CoroutineSystem::Current()) system->StopCoroutine(handle);
}

void CommonUtility::KillCoroutine(const void* target) {
    if (CoroutineSystem* system = CoroutineSystem::Current()) system->KillCoroutine(target);
}

void CommonUtility::CameraRectAdapte(platform::Camera* camera) {
    if (!camera) return;
    const float share = WidthScreenWidthScale();
    if (share >= 1.0f) return;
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

bool CommonUtility::ScreenPointToLocalPointInRectangle(RectTransform* rectTransform, Vector2 screenPosition,
                                                       Vector2& localPoint) {
    if (!rectTransform) return false;
    UICamera* ui = UICamera::Current();
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(*rectTransform, screenPosition,
                                                                    ui ? ui->GetCamera() : nullptr, localPoint);
}

bool CommonUtility::ScreenPointToLocalPointInRectangle(RectTransform* rectTransform, Vector3 screenPosition,
                                                       Vector2& localPoint) {
    return ScreenPointToLocalPointInRectangle(rectTransform, Vector2(screenPosition.x, screenPosition.y), localPoint);
}

bool CommonUtility::WorldPointToLocalPointInRectangle(RectTransform* rectTransform, Vector3 worldPosition,
                                                      Vector2& localPoint) {
    GameMainCamera* main = GameMainCamera::Current();
    if (!main || !main->Camera()) throw GameLogicException("场景中没有GameMainCamera");
    const Vector3 viewport = main->Camera()->WorldToViewportPoint(worldPosition);
    UICamera* ui = UICamera::Current();
    const Vector3 screen = ui && ui->GetCamera() ? ui->GetCamera()->ViewportToScreenPoint(viewport)
                                                 : main->Camera()->ViewportToScreenPoint(viewport);
    return ScreenPointToLocalPointInRectangle(rectTransform, Vector2(screen.x, screen.y), localPoint);
}

}  // namespace hitch
