/*
 * Fills the camera rig from its template and passes camera switching on to the switcher component,
 * which is looked up by class id on each call. Without a switcher, asking for the current camera
 * gives null and a switch request is dropped. The engine camera, the brain and the settings are
 * required, and are checked after the fields have been read.
 */
#include "camera/CameraEntity.h"

#include "camera/CameraVirtualCameraSwitcher.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCameraBase.h"

namespace hitch {

platform::VirtualCameraBase* CameraEntity::CurrentVirtualCamera() const {
    auto* switcher = GetComponent<CameraVirtualCameraSwitcher>(CameraVirtualCameraSwitcher::ClassId());
    return switcher ? switcher->CurrentVirtualCamera() : nullptr;
}

void CameraEntity::SwitchToVirtualCamera(hitch::CameraType cameraType) {
    if (auto* switcher = GetComponent<CameraVirtualCameraSwitcher>(CameraVirtualCameraSwitcher::ClassId()))
        switcher->SwitchToVirtualCamera(cameraType);
}

void CameraEntity::Read(CameraEntity& entity, platform::FieldReader& reader) {
    reader.ReadRef("camera", entity.camera);
    reader.ReadRef("cineBrain", entity.cineBrain);
    platform::ReadAssetReference(reader, "cameraSetting", entity.cameraSetting);
    // The list is optional: without the field the entity keeps the list it has. A new list is
    // built aside and moved in whole, so it replaces the old entries rather than adding to them.
    if (reader.Has("entityVirtualCameraList")) {
        std::vector<VirtualCameraCorrespond> list;
        reader.ReadArray("entityVirtualCameraList", [&list](platform::FieldReader& r, size_t) {
            VirtualCameraCorrespond entry;
            r.ReadEnum("cameraType", entry.cameraType, {"None", "RaceNormal", "Evaluation"});
            r.ReadRef("virtualCamera", entry.virtualCamera);
            if (!entry.virtualCamera) r.Fail("virtualCamera", "each entry needs a virtual camera");
            list.push_back(entry);
        });
        entity.entityVirtualCameraList = std::move(list);
    }
    if (!entity.camera) reader.Fail("camera", "the camera entity needs its engine camera");
    if (!entity.cineBrain) reader.Fail("cineBrain", "the camera entity needs the brain on its camera");
    if (!entity.cameraSetting) reader.Fail("cameraSetting", "the camera entity needs a CameraSetting");
}

}  // namespace hitch
