/*
 * Looks the race-normal behaviour up among the owner's components, under the class id of the
 * behaviour base.
 */
#include "camera/RaceNormalCameraControllerBase.h"

#include "camera/CameraBehaviourBase.h"
#include "camera/CameraBehaviourRaceNormal.h"

namespace hitch {

CameraBehaviourRaceNormal* RaceNormalCameraControllerBase::Behaviour() const {
    return GetOwnerComponent<CameraBehaviourRaceNormal>(CameraBehaviourBase::ClassId());
}

}  // namespace hitch
