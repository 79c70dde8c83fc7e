#pragma once
#include <array>

#include "runtime/SpecificLightweightComponent.h"
#include "util/GameLayers.h"

namespace hitch::platform {
class Collider;
}

namespace hitch {

class CarEntity;

/// Every physics step reports how far the truck's centre is from the nearest
/// precise-manoeuvring area (layer 9) within its trigger sphere; the follow camera eases in
/// with it. The largest float stands for "no area near".
class CarRaceNormalAccurateAreaDetector final : public SpecificLightweightComponent<CarEntity> {
public:
    static constexpr int kAccurateAreaLayerMask = 1 << GameLayers::kAccurateArea;
    static constexpr float kNoAreaDistance = 3.4028235e38f;
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedUpdate() const override { return true; }
    bool NeedFixedUpdate() const override { return true; }
    void OnUpdate(float, float) override {}
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

    /// The trigger sphere's own radius; a zero radius is a content error.
    float DetectSphereRadius() const;
    /// Distance from the sphere's centre to the first precise area it overlaps.
    float MeasureDistance() const;

private:
    mutable std::array<platform::Collider*, 3> cachedColliders{};
};

}  // namespace hitch
