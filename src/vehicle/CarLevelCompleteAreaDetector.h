#pragma once
#include "runtime/SpecificLightweightComponent.h"
#include "util/GameLayers.h"

namespace hitch::platform {
class Collider;
class Rigidbody;
}  // namespace hitch::platform

namespace hitch {

class CarEntity;

/// Sends the win once: the first level-complete trigger (layer 8) the truck enters fires the
/// event and the detector removes itself.
class CarLevelCompleteAreaDetector final : public SpecificLightweightComponent<CarEntity> {
public:
    static constexpr int kLevelCompleteLayer = GameLayers::kLevelComplete;
    static int ClassId();
    int ID() const override { return ClassId(); }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnTriggerEnter(platform::Rigidbody* body, platform::Collider* other);
};

}  // namespace hitch
