#pragma once
#include <vector>

#include "camera/CameraEntity.h"
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

/// Makes the virtual camera of one camera type live: raises its priority, lowers all others,
/// and sets the brain's blend into it from the camera settings.
class CameraVirtualCameraSwitcher final : public SpecificLightweightComponent<CameraEntity> {
public:
    static constexpr int HighPriority = 100;
    static constexpr int LowPriority = 10;

    static int ClassId();
    int ID() const override { return ClassId(); }
    platform::VirtualCameraBase* CurrentVirtualCamera() const { return currentVirtualCamera; }

    /// Copies the entity's list and gives every camera (a mixing camera's children instead of
    /// the mixing camera) the target updater's target to follow and look at.
    void OnComponentAttach() override;
    /// Nothing for None or an empty list. Throws "没找到类型为{0}虚拟相机对象" when no camera
    /// has the type, "没找到类型为{0}虚拟相机的相关CameraSetting配置" when the settings have no
    /// blend-in for it (priorities and the current camera are set by then).
    void SwitchToVirtualCamera(CameraType cameraType);

    static const char* CameraTypeName(CameraType cameraType);

private:
    void HandleSwitchCameraBlendIn(CameraType cameraType);

    platform::VirtualCameraBase* currentVirtualCamera = nullptr;
    std::vector<VirtualCameraCorrespond> virtualCameraList;
};

}  // namespace hitch
