#pragma once
#include <memory>
#include <string>

namespace hitch::platform {

/// How two colliders' friction or bounciness combine. When the two materials ask for different
/// modes the later one in this list wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

/// Surface properties of a collider. Shared by colliders through std::shared_ptr; changes apply
/// to contacts made from the next step on. Bullet has one friction coefficient per contact:
/// `dynamicFriction` is used for sliding and sticking alike, `staticFriction` is kept for content.
class PhysicMaterial {
public:
    PhysicMaterial() = default;
    explicit PhysicMaterial(std::string name) : name(std::move(name)) {}

    static float Combine(float a, float b, PhysicMaterialCombine modeA, PhysicMaterialCombine modeB);
    /// The material of colliders that have none.
    static const PhysicMaterial& Default();

    std::string name;
    float dynamicFriction = 0.6f;  ///< 0..1 and beyond
    float staticFriction = 0.6f;
    float bounciness = 0.0f;  ///< 0 no bounce .. 1 elastic
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

}  // namespace hitch::platform
