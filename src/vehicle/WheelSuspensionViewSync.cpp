/*
 * Moves each wheel's model to the end of its spring in the late update, passing over wheels that
 * lack a controller or a view.
 */
#include "vehicle/WheelSuspensionViewSync.h"

#include "platform/core/Transform.h"
#include "runtime/UniqueIdGenerator.h"
#include "vehicle/WheelController.h"

namespace hitch {

int WheelSuspensionViewSync::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void WheelSuspensionViewSync::OnLateUpdate(float, float) {
    for (const WheelInfo& info : OwnerTyped()->AllWheelInfos()) {
        if (!info.controller || !info.view) continue;
        const float length = info.controller->Suspension().springLength;
        // Offset in the controller's local space: length 0.3 gives (0, -0.3, 0), so the model
        // tilts with it.
        info.view->SetPosition(info.controller->GetTransform()->TransformPoint({0, -length, 0}));
    }
}

}  // namespace hitch
