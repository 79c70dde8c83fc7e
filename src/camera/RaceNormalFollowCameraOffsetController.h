#pragma once
#include "camera/RaceNormalCameraControllerBase.h"
#include "platform/math/Vector3.h"
#include "runtime/ComponentPriority.h"

namespace hitch::platform {
class Composer;
class OrbitalFollow;
}  // namespace hitch::platform

namespace hitch {

/// Moves the follow camera's body offset and aim offset toward targets built from the rest
/// offsets plus the by-bias and by-speed parts. Runs after the bias controller of this frame.
class RaceNormalFollowCameraOffsetController final : public RaceNormalCameraControllerBase {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    int Priority() const override { return ComponentPriority::AfterCommon; }
    bool NeedLateUpdate() const override { return true; }

    void OnComponentAttach() override;
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override;

    /// The by-bias offsets for a heading bias (degrees); only the x parts take its sign.
    static void OffsetsByBias(const CameraSetting::RaceNormalCameraParameter& param, float bias,
                              platform::Vector3& followByBias, platform::Vector3& lookAtByBias);

private:
    platform::OrbitalFollow* followCameraTransposer = nullptr;
    platform::Composer* followCameraComposer = nullptr;
};

}  // namespace hitch
