#pragma once
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace hitch::platform {
class MeshRenderer;
class Texture;
class Transform;
}  // namespace hitch::platform

namespace hitch {

/// The marker a danger radar shows: a flat arrow near the zone's centre, pointing at the
/// vehicle, textured by the warning level.
struct WarningRadar {
    platform::Ref<platform::Transform> radarTransform;                ///< the marker object
    platform::Ref<platform::MeshRenderer> renderer;                   ///< the marker's mesh renderer
    std::vector<std::shared_ptr<platform::Texture>> warningTextures;  ///< per level, level 1 first

    platform::Transform* RadarTransform() const { return radarTransform.Get(); }
    platform::MeshRenderer* Renderer() const { return renderer.Get(); }
    const std::vector<std::shared_ptr<platform::Texture>>& WarningTextures() const { return warningTextures; }
};

}  // namespace hitch
