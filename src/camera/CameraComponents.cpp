/*
 * Adds both camera components to the component registry, which must happen before asset files that
 * name them are read.
 */
#include "camera/CameraComponents.h"

#include "camera/CameraEntity.h"
#include "camera/GameMainCamera.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldReader.h"

namespace hitch {

void CameraComponents::Register() {
    platform::ComponentRegistry::Register<CameraEntity>();
    platform::ComponentRegistry::Register<GameMainCamera>();
}

}  // namespace hitch
