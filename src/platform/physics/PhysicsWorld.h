#pragma once
#include <btBulletDynamicsCommon.h>

#include <array>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

// Module-internal: the Bullet world behind the physics components. Game code never includes this.

namespace hitch::platform {

class Collider;
class ConfigurableJoint;
class Fnv1a;
class Rigidbody;

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform MakeTransform(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q.normalized()), ToBt(p));
}

class HitchDynamicsWorld;

/// Owns the Bullet world: keeps it in step with the components, runs the step, diffs the contacts
/// and delivers their callbacks, and answers queries.
class PhysicsWorld {
public:
    /// The world, created on first use.
    static PhysicsWorld& Get();
    /// The world if it exists.
    static PhysicsWorld* Current();
    ~PhysicsWorld();

    btDiscreteDynamicsWorld& Dynamics();

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(ConfigurableJoint& joint);
    void Unregister(ConfigurableJoint& joint);
    void Queue(Collider& collider);
    void Queue(Rigidbody& body);
    void Queue(ConfigurableJoint& joint);
    /// Drops every contact record that names an object being destroyed.
    void Forget(Collider& collider);
    void Forget(Rigidbody& body);

    /// Applies pending structural changes (new colliders, rebuilt bodies and joints).
    void Sync();
    void Step(float dt);
    /// Writes the rendered pose of interpolated bodies: alpha 0 is the previous step, 1 the last.
    void Interpolate(float alpha);
    void SyncTransforms();

    /// Layer matrix or gravity changed.
    void SettingsChanged();

    // Queries.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                 RaycastHit* hit);
    void RaycastBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> results);
    int OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers,
                      std::span<Collider*> results);

    /// World transform of a collider's shape frame as the physics sees it now.
    btTransform ColliderTransform(const Collider& collider) const;
    /// Origin pose of a body as simulated.
    void BodyOriginPose(const Rigidbody& body, Vector3& position, Quaternion& rotation) const;
    void TeleportBody(Rigidbody& body, Vector3 position, Quaternion rotation);
    void UpdateTriggerObjects(Rigidbody& body);
    /// Wakes the sleeping bodies whose bounds touch the box.
    void WakeBodiesIn(Vector3 min, Vector3 max);

    void CapturePreSolve();
    void PrepareKinematicBodies(float dt);
    /// A gathered triangle as the ray test reads it: a corner and the two edges from it.
    struct Triangle {
        btVector3 a, e1, e2;
        int index;
        Collider* collider;
    };
    /// One command of a batch, read once: its unit direction, length and end points.
    struct BatchRay {
        btVector3 from, to;
        Vector3 direction;
        float length;
        bool cast;
    };
    int StepCount() const { return stepCount_; }
    void HashState(Fnv1a& hash) const;

private:
    PhysicsWorld();

    struct ContactPair {
        uint64_t key = 0;
        bool trigger = false;
        Collider* colliderA = nullptr;  ///< side A: the lower serial
        Collider* colliderB = nullptr;
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        Vector3 relativeVelocity;  ///< B's velocity minus A's, before solving
        Vector3 impulse;           ///< on A
        int firstContact = 0;
        int contactCount = 0;
        bool resting = false;  ///< no awake dynamic body takes part
    };
    struct PreSolve {
        uint64_t key;
        Vector3 relativeVelocity;
    };
    struct Item {
        uint64_t key;
        bool trigger;
        bool predictive;
        btPersistentManifold* manifold;
        int point;  ///< one point (trigger items) or -1 for all of the manifold
        Collider* colliderA;
        Collider* colliderB;
        bool swapped;  ///< manifold body0 is side B
        float minDistance;
    };
    enum class EventType { Enter, Stay, Exit };
    struct Event {
        EventType type;
        const ContactPair* pair;
        const std::vector<ContactPoint>* contacts;
    };

    static Rigidbody* FindOwner(const Collider& c);
    void SyncCollider(Collider& c);
    void RebuildBody(Rigidbody& b);
    void RemoveBodyFromWorld(Rigidbody& b);
    void RebuildJoint(ConfigurableJoint& j);
    void RemoveJoint(ConfigurableJoint& j);
    void RemoveColliderObject(Collider& c);
    void DetachFromBody(Collider& c);
    void ScanForChanges();
    void WriteBack(bool stepped);
    void GatherContacts();
    void DiffAndDispatch();
    void Deliver(const Event& e);
    void DeliverToObject(GameObject* receiver, const Event& e, bool sideA);
    bool WasTouching(uint64_t key, bool trigger) const;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<HitchDynamicsWorld> world_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<ConfigurableJoint*> joints_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<ConfigurableJoint*> dirtyJoints_;
    bool pending_ = false;
    bool dispatching_ = false;
    int stepCount_ = 0;
    float lastStep_ = 1.0f / 60.0f;

    std::vector<PreSolve> preSolve_;
    std::vector<Item> items_;
    std::vector<ContactPair> current_, previous_;
    std::vector<ContactPoint> currentContacts_, previousContacts_;
    std::vector<Event> events_;
    std::vector<btCollisionObject*> candidates_;
    std::vector<Triangle> triangles_;
    std::vector<BatchRay> batchRays_;
    /// Triangles a ray group gathered from one static mesh, over a box a little larger than the
    /// group's: the next groups near the same place (a wheel's fan a step later) reuse them.
    struct GatherCacheEntry {
        btVector3 min{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};  ///< the gathered box, object frame
        btVector3 max{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
        const btCollisionObject* object = nullptr;
        const btCollisionShape* shape = nullptr;
        uint64_t geometry = 0;
        uint64_t lastUse = 0;
        float world[12] = {};
        std::vector<Triangle> triangles;
    };
    const std::vector<Triangle>& GatherTriangles(const btCollisionObject& object, Collider* collider,
                                                 const btVector3& min, const btVector3& max);
    std::array<GatherCacheEntry, 16> gatherCache_;
    uint64_t gatherUses_ = 0;
    uint64_t geometryVersion_ = 1;  ///< changes whenever a collision object comes, goes or is rebuilt
    std::vector<GameObject*> receivers_;
};

}  // namespace hitch::platform
