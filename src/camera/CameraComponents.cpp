#include "camera/CameraComponents.h"

#include "camera/CameraEntity.h"
#include "camera/GameMainCamera.h"
#include "camera/UIPerspectiveCamera.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RawImage.h"

namespace hitch {

void UIPerspectiveCamera::Read(UIPerspectiveCamera& c, platform::FieldReader& reader) {
    reader.ReadRef("formCanvas", c.formCanvas);
    reader.ReadRef("camera", c.camera);
    reader.ReadRef("renderTargetImage", c.renderTargetImage);
}

void CameraComponents::Register() {
    platform::ComponentRegistry::Register<CameraEntity>();
    platform::ComponentRegistry::Register<GameMainCamera>();
    platform::ComponentRegistry::Register<UIPerspectiveCamera>();
}

}  // namespace hitch
