#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "platform/physics/CollisionListener.h"
#include "scene/SceneElement.h"
#include "scene/SceneElementInterfaces.h"
#include "scene/WarningRadar.h"
#include "util/RangeFloat.h"

namespace hitch::platform {
class FieldReader;
class SphereCollider;
}  // namespace hitch::platform

namespace hitch {

/// A danger zone (a trigger sphere) with a radar marker: while a vehicle collider is inside,
/// the marker lies flat near the centre, points at the vehicle's nearest point and shows one
/// of three warning levels, higher the nearer the vehicle comes.
class ElementDangerDistanceDetector : public SceneElement,
                                      public ISceneElementOnSceneReset,
                                      public platform::CollisionListener {
public:
    float showWarningDistanceFromCenter = 0.5f;
    RangeFloat warningLevelRange{0, 1};
    platform::Ref<platform::SphereCollider> detectCollider;
    WarningRadar radar;

    float ShowWarningDistanceFromCenter() const { return showWarningDistanceFromCenter; }
    const RangeFloat& WarningLevelRange() const { return warningLevelRange; }
    platform::SphereCollider* DetectCollider() const { return detectCollider.Get(); }
    const WarningRadar& Radar() const { return radar; }

    bool ForceFixedUpdateEnable() const override { return true; }
    void Awake() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;
    void OnLightweightFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnSceneReset(const std::string& sceneName) override;

    /// Vehicle colliders inside the zone now, in the order they entered.
    const std::vector<platform::Ref<platform::Collider>>& CarColliders() const { return carColliders_; }
    /// The level shown last (1…3), 0 before the first refresh.
    int WarningLevel() const { return warningLevel_; }
    /// The danger sphere's centre in the world.
    platform::Vector3 Centre() const;
    /// The level for a vehicle point `distance` from the centre of a sphere of `radius`.
    static int LevelAt(float distance, float radius, const RangeFloat& levelRange);

    static void Read(ElementDangerDistanceDetector& component, platform::FieldReader& reader);

private:
    void SetMarkerActive(bool active);
    void RefreshWarning(platform::Vector3 centre, platform::Vector3 closest);
    static bool IsVehicle(const platform::Collider* collider);

    std::vector<platform::Ref<platform::Collider>> carColliders_;
    // Colliders a scene reset took off the list while they were inside: their exit (the
    // vehicle put back at the start) is expected, not an inconsistency.
    std::vector<platform::Ref<platform::Collider>> clearedByReset_;
    int warningLevel_ = 0;
};

}  // namespace hitch
