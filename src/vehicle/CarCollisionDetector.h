#pragma once
#include "runtime/SpecificLightweightComponent.h"

namespace hitch::platform {
class Collision;
class Rigidbody;
}  // namespace hitch::platform

namespace hitch {

class CarEntity;

/// Turns the start of each contact of the truck's body into a game event with the other
/// object's layer and the contact's approach speed.
class CarCollisionDetector final : public SpecificLightweightComponent<CarEntity> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnCollisionEnter(platform::Rigidbody* body, const platform::Collision& collision);
};

}  // namespace hitch
