/*
 * Decides when a drive can no longer go on. Attaching measures the enabled, solid ground and kerb
 * colliders of the open scenes once into a box and a lowest height. After that, each update
 * compares the body's position with those figures and its tilt with a limit. The tests run in the
 * order fallen, out of bounds, lying, and the first that holds gives the reason for the single
 * crash event.
 */
#include "vehicle/CarPlayableAreaDetector.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnCarCrashedEventArgs.h"
#include "scene/SceneParametersLevel.h"
#include "vehicle/CarEntity.h"
#include "vehicle/VehicleLayers.h"

namespace hitch {

using namespace platform;

int CarPlayableAreaDetector::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarPlayableAreaDetector::OnComponentAttach() {
    SpecificLightweightComponent<CarEntity>::OnComponentAttach();
    flippedSeconds = 0;
    ended = false;
    MeasureLevel();
}

void CarPlayableAreaDetector::MeasureLevel() {
    // Once per play, when it starts: the level stands still from here on.
    const SceneParametersLevel* parameters = SceneParametersLevel::Current();
    const Scene* levelScene = parameters ? parameters->GetGameObject()->GetScene() : nullptr;
    // `all` spans every open scene and gives the lowest ground; `level` spans the level scene only
    // and gives the sideways limits.
    Bounds all, level;
    bool anyGround = false, anyLevel = false;
    std::vector<GameObject*> roots;
    std::vector<Collider*> colliders;
    for (int i = 0; i < SceneManager::SceneCount(); ++i) {
        Scene* scene = SceneManager::GetSceneAt(i);
        if (!scene) continue;
        roots.clear();
        scene->GetRootGameObjects(roots);
        for (GameObject* root : roots) {
            colliders.clear();
            root->GetComponentsInChildren<Collider>(colliders);
            for (Collider* c : colliders) {
                const int layer = c->GetGameObject()->Layer();
                if (c->IsTrigger() || !c->Enabled() ||
                    (layer != VehicleLayers::kGroundLayer && layer != VehicleLayers::kKerbLayer))
                    continue;
                const Bounds b = c->GetBounds();
                // The first collider replaces the box instead of growing it, so whatever a default
                // box covers never leaks into the bounds.
                if (anyGround)
                    all.Encapsulate(b);
                else
                    all = b;
                anyGround = true;
                if (levelScene && scene != levelScene) continue;
                if (anyLevel)
                    level.Encapsulate(b);
                else
                    level = b;
                anyLevel = true;
            }
        }
    }
    hasBounds = anyGround;
    // When the level scene has no matching collider, the sideways limits fall back to the ground
    // of all open scenes.
    levelBounds = anyLevel ? level : all;
    groundBottom = anyGround ? all.min().y : 0;
}

void CarPlayableAreaDetector::OnUpdate(float elapseSeconds, float) {
    if (ended) return;
    const Rigidbody* body = OwnerTyped()->Rigidbody();
    if (!body) return;
    const Vector3 p = body->Position();
    CarCrashReason reason = CarCrashReason::HitPoints;
    bool end = false;
    // With the lowest ground at y = -2 the truck counts as fallen below -7. Without any ground
    // both position tests are skipped and only the tilt can end the play.
    if (hasBounds && p.y < groundBottom - FallDepth) {
        reason = CarCrashReason::FellOff;
        end = true;
    } else if (hasBounds &&
               (p.x < levelBounds.min().x - BoundsMargin || p.x > levelBounds.max().x + BoundsMargin ||
                p.z < levelBounds.min().z - BoundsMargin || p.z > levelBounds.max().z + BoundsMargin)) {
        reason = CarCrashReason::OutOfBounds;
        end = true;
    } else {
        const float upright = Vector3::Dot(body->Rotation() * Vector3::up(), Vector3::up());
        // One update above the limit clears the count: 2.9 s on the roof, a short roll upright and
        // another 2.9 s do not end the play.
        flippedSeconds = upright < FlippedUpDot ? flippedSeconds + elapseSeconds : 0;
        if (flippedSeconds >= FlippedFailSeconds) {
            reason = CarCrashReason::Flipped;
            end = true;
        }
    }
    if (!end) return;
    // Latched so that later updates return at the top; only a new attach clears it.
    ended = true;
    Events()->Fire(this, OnCarCrashedEventArgs::Create(reason));
}

}  // namespace hitch
