#pragma once
#include "camera/CameraEntity.h"
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

class CameraBehaviourRaceNormal;

/// What the six race-normal controllers share: the owner's behaviour and the tuning.
class RaceNormalCameraControllerBase : public SpecificLightweightComponent<CameraEntity> {
protected:
    const CameraSetting::RaceNormalCameraParameter& Param() const {
        return ownerTyped->CameraSetting()->CameraRaceNormalParam();
    }
    CameraBehaviourRaceNormal* Behaviour() const;
};

}  // namespace hitch
