#pragma once
#include <span>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {

class Collider;
class Fnv1a;
class Rigidbody;

/// Layer masks: bit n stands for layer n (0-31).
struct LayerMask {
    static constexpr int kAllLayers = -1;
    static constexpr int kIgnoreRaycastLayer = 2;
    /// Every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int GetMask(int layer) { return 1 << layer; }
};

/// Whether a query reports trigger colliders. UseGlobal follows Physics::QueriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// Result of a ray query. The pointers are valid for the current frame only.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;      ///< the surface's own normal (a mesh triangle's face normal is never flipped)
    float distance = 0;  ///< metres from the ray origin; 0 with no hit
    Collider* collider = nullptr;
    int triangleIndex = -1;  ///< hit triangle of a mesh collider, else -1

    /// The body the hit collider belongs to, or null for a static collider.
    Rigidbody* GetRigidbody() const;
};

/// One ray of a batch. A command with zero distance or direction is empty and yields no hit.
struct RaycastCommand {
    Vector3 from;
    Vector3 direction;   ///< normalised by the batch
    float distance = 0;  ///< metres
    int layerMask = LayerMask::kDefaultRaycastLayers;
};

/// Engine-wide physics settings and queries. All calls run on the main thread; queries see
/// every change made by code so far (new colliders, moved transforms, teleported bodies).
class Physics {
public:
    /// No shape of a level is larger than this: a radius beyond it is a content error.
    static constexpr float MaxShapeExtent = 10000;  ///< metres
    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);  ///< m/s²

    /// Layer collision matrix (symmetric). Collisions and trigger events between colliders on two
    /// ignored layers never happen; queries are filtered by their own layer masks only.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// Mask of the layers that colliders on `layer` collide with.
    static int GetLayerCollisionMask(int layer);

    /// Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// Solver iterations per step for contacts (joints may ask for more).
    static int DefaultSolverIterations();
    static void SetDefaultSolverIterations(int iterations);

    /// Back to the start-up settings (gravity, matrix, flags); tests use it between cases.
    static void ResetSettings();

    /// Closest hit of a ray, if any, within maxDistance.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Casts every command and writes at most one hit per command to the same index of `results`
    /// (which must be at least as long). Triggers are never hit. Rays that lie close together
    /// share one broadphase query, so a wheel's fan costs little more than its narrow phase.
    static void RaycastBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> results);

    /// Colliders touching or inside the sphere, written to `results` (at most its size); returns
    /// the count. Allocates nothing.
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     int layerMask = LayerMask::kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, int layerMask = LayerMask::kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Advances the simulation by one step and delivers that step's contact and trigger callbacks.
    /// The frame loop calls it once per fixed step; tests may call it directly.
    static void Simulate(float step);
    /// Puts every rendered (interpolated) transform back on its body's simulated pose.
    static void SyncTransforms();
    /// Adds every body's simulated pose and velocities, exact to the bit, in the order the
    /// bodies joined the world (replays compare these).
    static void HashState(Fnv1a& hash);

    /// Adds the physics step to the frame loop (once per fixed step) and the interpolation of
    /// rendered transforms after the fixed steps. Idempotent; the world calls it when created.
    static void InstallLoopHooks();
    /// Registers the physics components with the component registry for asset files.
    static void RegisterComponents();
};

}  // namespace hitch::platform
