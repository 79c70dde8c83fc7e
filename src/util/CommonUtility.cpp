#include "util/CommonUtility.h"
#include "camera/UICamera.h"
#include "platform/core/Application.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "platform/uikit/Screen.h"
#include "runtime/CoroutineSystem.h"

namespace hitch {

using namespace platform;

std::array<platform::Collider*, 1>& CommonUtility::CacheOneColliderArray() {
    static std::array<platform::Collider*, 1> buffer{};
    return buffer;
}

bool CommonUtility::IsWidthScreen() {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) > 0.5625f;
}

float CommonUtility::WidthScreenWidthScale() {
    if (!IsWidthScreen()) return 1;
    return static_cast<float>(Screen::Height()) * 0.5625f / static_cast<float>(Screen::Width());
}

void CommonUtility::CameraRectAdapte(Camera* camera) {
    if (!camera || !IsWidthScreen()) return;
    const float s = WidthScreenWidthScale();
    camera->SetRect({(1 - s) * 0.5f, 0, s, 1});
}

void CommonUtility::RestoreCameraRect(Camera* camera) {
    if (camera) camera->SetRect({0, 0, 1, 1});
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

RoutineHandle CommonUtility::StartCoroutine(Routine routine) {
    CoroutineSystem* s = CoroutineSystem::Current();
    return s ? s->StartCoroutine(std::move(routine)) : RoutineHandle{};
}

void CommonUtility::StopCoroutine(RoutineHandle handle) {
    if (CoroutineSystem* s = CoroutineSystem::Current()) s->StopCoroutine(handle);
}

void CommonUtility::KillCoroutine(const void* target) {
    if (CoroutineSystem* s = CoroutineSystem::Current()) s->KillCoroutine(target);
}

}  // namespace hitch
