#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/vcam/ImpulseDefinition.h"

namespace hitch::platform {

class FieldReader;

/// Emits camera impulses (short shakes) from its object's position; impulse listeners on
/// virtual cameras turn them into movement of the picture.
class ImpulseSource final : public Component {
public:
    static void Read(ImpulseSource& component, FieldReader& reader);

    ImpulseDefinition& Definition() { return definition_; }
    const ImpulseDefinition& Definition() const { return definition_; }
    void SetDefinition(ImpulseDefinition definition) { definition_ = std::move(definition); }
    Vector3 DefaultVelocity() const { return defaultVelocity_; }
    void SetDefaultVelocity(Vector3 velocity) { defaultVelocity_ = velocity; }

    /// One impulse with the default velocity, from here.
    void GenerateImpulse() { GenerateImpulseAt(Position(), defaultVelocity_); }
    /// The default velocity scaled by force.
    void GenerateImpulseWithForce(float force) { GenerateImpulseAt(Position(), defaultVelocity_ * force); }
    void GenerateImpulseWithVelocity(Vector3 velocity) { GenerateImpulseAt(Position(), velocity); }
    /// Does nothing while the source is disabled or inactive.
    void GenerateImpulseAt(Vector3 position, Vector3 velocity);

private:
    Vector3 Position() const;

    ImpulseDefinition definition_;
    Vector3 defaultVelocity_{0, -1, 0};  ///< metres at shape value 1
};

}  // namespace hitch::platform
