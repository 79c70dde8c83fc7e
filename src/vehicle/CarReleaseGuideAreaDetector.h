#pragma once
#include "runtime/SpecificLightweightComponent.h"

namespace hitch::platform {
class Collider;
class Rigidbody;
}  // namespace hitch::platform

namespace hitch {

class CarEntity;

/// First level only: the first trigger tagged "ReleaseGuideArea" the truck enters fires the
/// release-guide event once, then the detector removes itself.
class CarReleaseGuideAreaDetector final : public SpecificLightweightComponent<CarEntity> {
public:
    static constexpr const char* kReleaseGuideAreaTag = "ReleaseGuideArea";
    static int ClassId();
    int ID() const override { return ClassId(); }
    /// Adds a detector when the player's virtual level is 1; otherwise nothing.
    static void TryAddThisComponentTo(CarEntity* car);
    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnTriggerEnter(platform::Rigidbody* body, platform::Collider* other);
};

}  // namespace hitch
