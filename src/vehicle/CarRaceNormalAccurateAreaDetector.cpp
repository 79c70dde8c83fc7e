/*
 * On each physics step, looks for colliders on the precise-area layer inside the owner's trigger
 * sphere and fires an event with the measured distance and the sphere's radius. The event goes out
 * even when nothing is near, carrying the sentinel distance, so listeners also learn that an area
 * has been left.
 */
#include "vehicle/CarRaceNormalAccurateAreaDetector.h"

#include "platform/core/Transform.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnCarContactAccurateAreaEventArgs.h"
#include "util/GameLogicException.h"
#include "vehicle/CarEntity.h"

namespace hitch {

using platform::Vector3;

int CarRaceNormalAccurateAreaDetector::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

float CarRaceNormalAccurateAreaDetector::DetectSphereRadius() const {
    const platform::SphereCollider* sphere = OwnerTyped()->AccurateAreaDetectTrigger();
    const float radius = sphere ? sphere->Radius() : 0.0f;
    // A missing sphere counts as radius 0 and throws as well. MeasureDistance calls this before it
    // uses the sphere pointer, so that order must stay.
    if (platform::Mathf::Approximately(radius, 0.0f))
        throw GameLogicException("检测是否进入精确操作区的球形trigger的半径不能为0");
    return radius;
}

float CarRaceNormalAccurateAreaDetector::MeasureDistance() const {
    const platform::SphereCollider* sphere = OwnerTyped()->AccurateAreaDetectTrigger();
    const float r = DetectSphereRadius();
    const Vector3 c = sphere->GetTransform()->TransformPoint(sphere->Center());
    const int count = platform::Physics::OverlapSphereNonAlloc(c, r, cachedColliders, kAccurateAreaLayerMask,
                                                               platform::QueryTriggerInteraction::Collide);
    // The buffer keeps pointers from earlier steps, so with no hit its first entry must not be
    // read.
    if (count == 0) return kNoAreaDistance;
    return (c - cachedColliders[0]->ClosestPoint(c)).magnitude();
}

void CarRaceNormalAccurateAreaDetector::OnFixedUpdate(float, float) {
    const float distance = MeasureDistance();
    platform::Events()->Fire(this, OnCarContactAccurateAreaEventArgs::Create(distance, DetectSphereRadius()));
}

}  // namespace hitch
