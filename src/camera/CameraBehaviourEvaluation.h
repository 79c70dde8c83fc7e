#pragma once
#include "camera/CameraBehaviourBase.h"

namespace hitch {

/// After a won level: switches the rig to the evaluation camera.
class CameraBehaviourEvaluation final : public CameraBehaviourBase {
public:
    void OnComponentAttach() override;
};

}  // namespace hitch
