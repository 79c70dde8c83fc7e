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

namespace {

void ReadPerspectiveCamera(UIPerspectiveCamera& c, platform::FieldReader& reader) {
    reader.ReadRef("formCanvas", c.formCanvas);
    reader.ReadRef("camera", c.camera);
    reader.ReadRef("renderTargetImage", c.renderTargetImage);
}

}  // namespace

void CameraComponents::Register() {
    platform::ComponentRegistry::Register<CameraEntity>("CameraEntity", &CameraEntity::ReadFields);
    platform::ComponentRegistry::Register<GameMainCamera>("GameMainCamera");
    platform::ComponentRegistry::Register<UIPerspectiveCamera>("UIPerspectiveCamera", &ReadPerspectiveCamera);
}

}  // namespace hitch
