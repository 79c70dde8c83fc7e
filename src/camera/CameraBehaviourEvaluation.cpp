#include "camera/CameraBehaviourEvaluation.h"

#include "camera/CameraEntity.h"
#include "platform/vcam/VirtualCameraBase.h"

namespace hitch {

void CameraBehaviourEvaluation::OnComponentAttach() {
    CameraBehaviourBase::OnComponentAttach();
    ownerTyped->SwitchToVirtualCamera(CameraType::Evaluation);
    // A camera shown again from the pool still holds the last level's evaluation: it starts
    // afresh at this truck instead of damping in from there.
    if (platform::VirtualCameraBase* current = ownerTyped->CurrentVirtualCamera())
        current->InvalidatePreviousState();
}

}  // namespace hitch
