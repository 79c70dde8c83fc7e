#include "camera/CameraBehaviourEvaluation.h"

#include "camera/CameraEntity.h"

namespace hitch {

void CameraBehaviourEvaluation::OnComponentAttach() {
    CameraBehaviourBase::OnComponentAttach();
    ownerTyped->SwitchToVirtualCamera(CameraType::Evaluation);
}

}  // namespace hitch
