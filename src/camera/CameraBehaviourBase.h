#pragma once
#include "camera/CameraEntity.h"
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

/// Decides which camera type the rig wants. Every behaviour shares this class's id, so the
/// entity holds at most one at a time.
class CameraBehaviourBase : public SpecificLightweightComponent<CameraEntity> {
public:
    static int ClassId();
    int ID() const final { return ClassId(); }
};

}  // namespace hitch
