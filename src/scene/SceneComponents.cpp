/*
 * Enters the scene component types into the component registry in a single explicit call;
 * including this code alone registers nothing. Each registration passes only the type, so what the
 * registry needs must come from the class itself.
 */
#include "scene/SceneComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "scene/BuildingLight.h"
#include "scene/ElementDangerDistanceDetector.h"
#include "scene/ElementInteractiveItem.h"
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
    // A further component type needs its header included above and its own line here, since
    // Register must see the complete class.
    ComponentRegistry::Register<SceneParametersLevel>();
    ComponentRegistry::Register<ElementInteractiveItem>();
    ComponentRegistry::Register<ElementInteractiveItemGroup>();
    ComponentRegistry::Register<StreetLight>();
    ComponentRegistry::Register<BuildingLight>();
    ComponentRegistry::Register<TransformRotate>();
    ComponentRegistry::Register<SceneElementLiftableBollard>();
    ComponentRegistry::Register<SceneElementLiftingPole>();
    ComponentRegistry::Register<SceneElementLiftingPoleByTrigger>();
    ComponentRegistry::Register<ElementDangerDistanceDetector>();
}

}  // namespace hitch
