#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {
class FieldReader;
}

namespace hitch {

/// Spins a decoration about an axis of its own at a constant rate.
class TransformRotate : public platform::Component {
public:
    platform::Vector3 rotateAxis = platform::Vector3::forward();  ///< in the object's own axes
    float rotateSpeed = 180;                                      ///< degrees per second
    bool randomInitialRotation = false;  ///< start at a random angle about the z axis

    void OnEnable() override;
    void Update() override;

    static void Read(TransformRotate& component, platform::FieldReader& reader);
};

}  // namespace hitch
