#pragma once
#include "camera/CameraEntity.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

/// Keeps an invisible, unparented "camera target" object that every virtual camera follows
/// and looks at. Subclasses move it; all of them share this class's id.
class CameraTargetUpdater : public SpecificLightweightComponent<CameraEntity> {
public:
    static int ClassId();
    int ID() const final { return ClassId(); }
    bool NeedFixedUpdate() const override { return true; }
    platform::Transform* Target() const { return target.Get(); }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) override {}

protected:
    platform::Ref<platform::Transform> target;
};

}  // namespace hitch
