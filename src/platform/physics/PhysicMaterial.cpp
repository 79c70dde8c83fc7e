/*
 * Combines the friction or bounciness of two touching colliders and supplies the shared material
 * for those without one.
 */
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>

namespace hitch::platform {

// std::max compares the modes by enum order: 0.6 and 0.2 under Average and Minimum give 0.2.
float PhysicMaterial::Combine(float a, float b, PhysicMaterialCombine modeA, PhysicMaterialCombine modeB) {
    switch (std::max(modeA, modeB)) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

const PhysicMaterial& PhysicMaterial::Default() {
    static const PhysicMaterial material("Default");
    return material;
}

}  // namespace hitch::platform
