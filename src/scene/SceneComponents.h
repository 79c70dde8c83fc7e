#pragma once

namespace hitch {

/// Registers the scene's components with the component registry under their class names
/// (SceneParametersLevel, ElementInteractiveItem, ElementInteractiveItemGroup, StreetLight,
/// BuildingLight, TransformRotate, the moving barriers and the danger radar).
void RegisterSceneComponents();

}  // namespace hitch
