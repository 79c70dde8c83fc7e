#include "camera/UICamera.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "util/CommonUtility.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

namespace {
UICamera* current = nullptr;
}

UICamera* UICamera::Current() {
    return current;
}

void UICamera::EnableRendering(bool isEnable) {
    if (camera_) camera_->SetEnabled(isEnable);
}

void UICamera::OnEnable() {
    if (current && current != this) throw GameLogicException("只允许存在一个UICamera");
    current = this;
    camera_ = GetComponent<Camera>();
    if (!camera_) {
        current = nullptr;
        throw GameLogicException("UICamera无法找到相机" + GetGameObject()->Name());
    }
    CommonUtility::CameraRectAdapte(camera_);
}

void UICamera::OnDisable() {
    if (current == this) current = nullptr;
    CommonUtility::RestoreCameraRect(camera_);
}

}  // namespace hitch
