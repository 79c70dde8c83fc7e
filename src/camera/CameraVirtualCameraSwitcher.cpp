/*
 * Copies the entity's virtual cameras on attach, points them at the camera target, and later
 * switches between them by priority. A switch sets the priorities, records the current camera and
 * then sets the brain's blend. The list and the target are read once, on attach, so the target
 * updater must be attached before this component.
 */
#include "camera/CameraVirtualCameraSwitcher.h"

#include "camera/CameraTargetUpdater.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/MixingCamera.h"
#include "runtime/UniqueIdGenerator.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

int CameraVirtualCameraSwitcher::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

const char* CameraVirtualCameraSwitcher::CameraTypeName(CameraType cameraType) {
    switch (cameraType) {
        case CameraType::None:
            return "None";
        case CameraType::RaceNormal:
            return "RaceNormal";
        case CameraType::Evaluation:
            return "Evaluation";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "None";
}

void CameraVirtualCameraSwitcher::OnComponentAttach() {
    SpecificLightweightComponent<CameraEntity>::OnComponentAttach();
    virtualCameraList = ownerTyped->EntityVirtualCameraList();
    auto* updater = GetOwnerComponent<CameraTargetUpdater>(CameraTargetUpdater::ClassId());
    // Without an updater the cameras are given null, which replaces whatever target they had.
    Transform* target = updater ? updater->Target() : nullptr;
    for (const VirtualCameraCorrespond& entry : virtualCameraList) {
        if (!entry.virtualCamera) continue;
        if (auto* mixing = dynamic_cast<MixingCamera*>(entry.virtualCamera)) {
            for (int i = 0; i < mixing->ChildCameraCount(); ++i) {
                VirtualCameraBase* child = mixing->GetChildCamera(i);
                child->SetFollow(target);
                child->SetLookAt(target);
            }
        } else {
            entry.virtualCamera->SetFollow(target);
            entry.virtualCamera->SetLookAt(target);
        }
    }
}

void CameraVirtualCameraSwitcher::SwitchToVirtualCamera(CameraType cameraType) {
    if (cameraType == CameraType::None || virtualCameraList.empty()) return;
    VirtualCameraBase* match = nullptr;
    for (const VirtualCameraCorrespond& entry : virtualCameraList) {
        if (!entry.virtualCamera) continue;
        const bool isMatch = entry.cameraType == cameraType;
        entry.virtualCamera->SetPriority(isMatch ? HighPriority : LowPriority);
        // If two entries share the type, both get priority 100 and the later one becomes the
        // current camera.
        if (isMatch) match = entry.virtualCamera;
    }
    // By now the listed cameras are all at low priority, while currentVirtualCamera still names
    // the earlier one.
    if (!match)
        throw GameLogicException(std::string("没找到类型为") + CameraTypeName(cameraType) + "虚拟相机对象");
    currentVirtualCamera = match;
    HandleSwitchCameraBlendIn(cameraType);
}

void CameraVirtualCameraSwitcher::HandleSwitchCameraBlendIn(CameraType cameraType) {
    // Missing settings count as having no entry for the type, so they throw as well. If a type has
    // two entries, the first is used.
    const CameraSetting* setting = ownerTyped->CameraSetting();
    const CameraSetting::CameraBlendInProperty* property = nullptr;
    if (setting)
        for (const auto& p : setting->CameraBlendInProperties())
            if (p.cameraType == cameraType) {
                property = &p;
                break;
            }
    if (!property)
        throw GameLogicException(std::string("没找到类型为") + CameraTypeName(cameraType) +
                                 "虚拟相机的相关CameraSetting配置");
    CameraBrain* brain = ownerTyped->CineBrain();
    if (!brain) return;
    // The blend is stored on the brain, not on the camera, so each switch overwrites the values of
    // the one before.
    brain->DefaultBlend().time = property->blendInDuration;
    brain->DefaultBlend().style = property->blendStyle;
    // A cut updates the brain within this call instead of leaving the change to its next regular
    // update.
    if (property->blendStyle == BlendStyle::Cut) brain->ManualUpdate();
}

}  // namespace hitch
