/*
 * Turns the object a little on each update, after an optional random start on enabling; Read fills
 * the settings by field name.
 */
#include "scene/TransformRotate.h"

#include "platform/core/FieldReader.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hitch {

using namespace platform;

void TransformRotate::OnEnable() {
    // Replaces the whole rotation, so a tilt about x or y is lost.
    if (randomInitialRotation)
        GetTransform()->SetRotation(Quaternion::Euler(Vector3(0, 0, Random::Range(0.0f, 360.0f))));
}

void TransformRotate::Update() {
    // Scaled by frame time: 180 degrees per second over 0.02 s turns 3.6 degrees.
    GetTransform()->Rotate(rotateAxis, rotateSpeed * Time::DeltaTime(), Space::Self);
}

void TransformRotate::Read(TransformRotate& c, FieldReader& r) {
    r.Read("rotateAxis", c.rotateAxis);
    r.Read("rotateSpeed", c.rotateSpeed);
    r.Read("randomInitialRotation", c.randomInitialRotation);
}

}  // namespace hitch
