/*
 * Reads the level's spawn point reference from the component's field data.
 */
#include "scene/SceneParametersLevel.h"

#include "platform/core/FieldReader.h"

namespace hitch {

void SceneParametersLevel::Read(SceneParametersLevel& c, platform::FieldReader& r) {
    r.ReadRef("spawnPoint", c.spawnPoint);
}

}  // namespace hitch
