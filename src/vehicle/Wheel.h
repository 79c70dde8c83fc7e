#pragma once
#include <cstdint>

namespace hitch {

/// Shape and ray settings of one raycast wheel, read from the vehicle template.
class Wheel {
public:
    float Mass() const { return mass; }
    float Radius() const { return radius; }
    int32_t RaycastCount() const { return raycastCount; }
    float RaycastSkinLength() const { return raycastSkinLength; }
    int RaycastLayerMask() const { return raycastLayerMask; }
    void SetRaycastLayerMask(int mask) { raycastLayerMask = mask; }

    float mass = 50;                  ///< kg; kept with the wheel, no step uses it
    float radius = 0.5f;              ///< m
    int32_t raycastCount = 25;        ///< size of the ray batch; a third of it, rounded up, is cast
    float raycastSkinLength = 0.01f;  ///< m added to the spring at every grounded step
    int raycastLayerMask = 0;         ///< layers the wheel rays can hit
};

}  // namespace hitch
