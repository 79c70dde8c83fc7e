#pragma once
#include "platform/core/Transform.h"
#include "scene/UniqueSceneElement.h"

namespace hitch::platform {
class FieldReader;
}

namespace hitch {

/// The level's scene parameters: the truck's spawn point.
class SceneParametersLevel final : public UniqueSceneElement<SceneParametersLevel> {
public:
    platform::Transform* SpawnPoint() const { return spawnPoint.Get(); }

    platform::Ref<platform::Transform> spawnPoint;

    static void Read(SceneParametersLevel& component, platform::FieldReader& reader);
};

}  // namespace hitch
