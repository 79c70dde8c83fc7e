#include "scene/SceneComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "scene/BuildingLight.h"
#include "scene/ElementInteractiveItem.h"
#include "scene/ElementDangerDistanceDetector.h"
#include "scene/ElementInteractiveItemGroup.h"
#include "scene/SceneElementLiftableBollard.h"
#include "scene/SceneElementLiftingPole.h"
#include "scene/SceneElementLiftingPoleByTrigger.h"
#include "scene/SceneParametersLevel.h"
#include "scene/StreetLight.h"
#include "scene/TransformRotate.h"

namespace hitch {

void RegisterSceneComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<SceneParametersLevel>("SceneParametersLevel", &SceneParametersLevel::Read);
    ComponentRegistry::Register<ElementInteractiveItem>("ElementInteractiveItem",
                                                        &ElementInteractiveItem::Read);
    ComponentRegistry::Register<ElementInteractiveItemGroup>("ElementInteractiveItemGroup",
                                                             &ElementInteractiveItemGroup::Read);
    ComponentRegistry::Register<StreetLight>("StreetLight", &StreetLight::Read);
    ComponentRegistry::Register<BuildingLight>("BuildingLight", &BuildingLight::Read);
    ComponentRegistry::Register<TransformRotate>("TransformRotate", &TransformRotate::Read);
    ComponentRegistry::Register<SceneElementLiftableBollard>("SceneElementLiftableBollard",
                                                             &SceneElementLiftableBollard::Read);
    ComponentRegistry::Register<SceneElementLiftingPole>("SceneElementLiftingPole", &SceneElementLiftingPole::Read);
    ComponentRegistry::Register<SceneElementLiftingPoleByTrigger>("SceneElementLiftingPoleByTrigger",
                                                                  &SceneElementLiftingPoleByTrigger::Read);
    ComponentRegistry::Register<ElementDangerDistanceDetector>("ElementDangerDistanceDetector",
                                                               &ElementDangerDistanceDetector::Read);
}

}  // namespace hitch
