#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Fnv1a.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeName.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionListener.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"

namespace hitch::platform {

using physics_detail::ObjectInfo;

namespace {

constexpr float kEnterDistance = 0.005f;        // a new contact must come this close (m)
constexpr float kSleepLinearThreshold = 0.08f;  // m/s
constexpr float kSleepAngularThreshold = 0.1f;  // rad/s

PhysicsWorld* gWorld = nullptr;

const ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

// Colliders are identified by their shapes' user pointers where the object alone cannot tell
// (children of a body's compound).
Collider* ColliderOfShape(const btCollisionShape* s) {
    return s ? static_cast<Collider*>(s->getUserPointer()) : nullptr;
}

Collider* ColliderAt(const btCollisionObject* o, int index) {
    const ObjectInfo* info = InfoOf(o);
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape && shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (index >= 0 && index < compound->getNumChildShapes())
            return ColliderOfShape(compound->getChildShape(index));
        if (compound->getNumChildShapes() > 0) return ColliderOfShape(compound->getChildShape(0));
    }
    return nullptr;
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

Vector3 LinearVelocityOf(const btCollisionObject* o) {
    if (const btRigidBody* b = btRigidBody::upcast(o)) return FromBt(b->getLinearVelocity());
    return {};
}

bool AwakeDynamic(const btCollisionObject* o, const ObjectInfo* info) {
    return info && info->dynamic && o->isActive();
}

class LayerFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->body && a->body == b->body) return false;
        if (!a->body && !b->body) return false;
        if (!a->trigger && !b->trigger && !a->dynamic && !b->dynamic) return false;
        if (!a->layers || !b->layers) return false;
        return (a->layers & b->collidesWith) != 0;
    }
};

bool ChildShapePair(const btCollisionShape* s0, const btCollisionShape* s1) {
    const Collider* a = ColliderOfShape(s0);
    const Collider* b = ColliderOfShape(s1);
    if (!a || !b) return true;
    const GameObject* ga = a->GetGameObject();
    const GameObject* gb = b->GetGameObject();
    if (!ga || !gb) return true;
    return !Physics::GetIgnoreLayerCollision(ga->Layer(), gb->Layer());
}

const PhysicMaterial& MaterialOf(const btCollisionObjectWrapper* w) {
    Collider* c = ColliderOfShape(w->getCollisionShape());
    if (!c) {
        const ObjectInfo* info = InfoOf(w->getCollisionObject());
        if (info) c = info->collider;
    }
    return c ? c->EffectiveMaterial() : PhysicMaterial::Default();
}

// Bullet's edge fix expects the mesh on the point's B side; a mesh on the A side is handled on a
// mirrored copy of the point.
void SmoothMeshEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                     const btCollisionObjectWrapper* w1, int part1, int index1) {
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    } else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btManifoldPoint m = cp;
        std::swap(m.m_localPointA, m.m_localPointB);
        std::swap(m.m_positionWorldOnA, m.m_positionWorldOnB);
        m.m_normalWorldOnB = -m.m_normalWorldOnB;
        btAdjustInternalEdgeContacts(m, w0, w1, part0, index0);
        cp.m_localPointA = m.m_localPointB;
        cp.m_localPointB = m.m_localPointA;
        cp.m_positionWorldOnA = m.m_positionWorldOnB;
        cp.m_positionWorldOnB = m.m_positionWorldOnA;
        cp.m_normalWorldOnB = -m.m_normalWorldOnB;
        cp.m_distance1 = m.m_distance1;
    }
}

bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                  const btCollisionObjectWrapper* w1, int part1, int index1) {
    SmoothMeshEdges(cp, w0, part0, index0, w1, part1, index1);
    const PhysicMaterial& m0 = MaterialOf(w0);
    const PhysicMaterial& m1 = MaterialOf(w1);
    cp.m_combinedFriction = PhysicMaterial::Combine(m0.dynamicFriction, m1.dynamicFriction,
                                                    m0.frictionCombine, m1.frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(m0.bounciness, m1.bounciness, m0.bounceCombine, m1.bounceCombine);
    return true;
}

// Slab test of a segment against a box.
bool SegmentHitsBox(const btVector3& from, const btVector3& delta, const btVector3& mn, const btVector3& mx) {
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(delta[i]) < 1e-12f) {
            if (from[i] < mn[i] || from[i] > mx[i]) return false;
            continue;
        }
        float inv = 1.0f / delta[i];
        float a = (mn[i] - from[i]) * inv, b = (mx[i] - from[i]) * inv;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

struct CollectObjects : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct CollectRay : btBroadphaseRayCallback {
    std::vector<btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Closest hit of one ray; knows which collider the current narrow-phase call is about.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    Collider* current = nullptr;
    btMatrix3x3 basis;
    Collider* hitCollider = nullptr;
    btVector3 normal;
    int triangle = -1;
    ClosestRay() { m_flags = btTriangleRaycastCallback::kF_KeepUnflippedNormal; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hitCollider = current;
        return r.m_hitFraction;
    }
};

// Triangles of a mesh near a fan of rays, in world space: one tree query serves every ray.
struct GatherTriangles : btTriangleCallback {
    std::vector<PhysicsWorld::Triangle>* out;
    const btTransform* world;
    Collider* collider;
    void processTriangle(btVector3* t, int, int index) override {
        out->push_back({(*world) * t[0], (*world) * t[1], (*world) * t[2], index, collider});
    }
};

bool LayerInMask(const Collider* c, int mask) {
    const GameObject* go = c->GetGameObject();
    return go && (mask & (1 << go->Layer())) != 0;
}

// Narrow phase of one ray against one candidate object.
void RayAgainst(btCollisionObject* obj, const btTransform& from, const btTransform& to, int mask,
                bool hitTriggers, ClosestRay& cb) {
    const ObjectInfo* info = InfoOf(obj);
    if (!info) return;
    btVector3 delta = to.getOrigin() - from.getOrigin();
    if (info->collider) {
        Collider* c = info->collider;
        if (c->IsTrigger() && !hitTriggers) return;
        if (!LayerInMask(c, mask)) return;
        const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
        if (proxy && !SegmentHitsBox(from.getOrigin(), delta, proxy->m_aabbMin, proxy->m_aabbMax)) return;
        cb.current = c;
        cb.basis = obj->getWorldTransform().getBasis();
        btCollisionWorld::rayTestSingle(from, to, obj, obj->getCollisionShape(), obj->getWorldTransform(),
                                        cb);
        return;
    }
    const btCollisionShape* shape = obj->getCollisionShape();
    if (!shape || !shape->isCompound()) return;
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound->getChildShape(i);
        Collider* c = ColliderOfShape(child);
        if (!c || !LayerInMask(c, mask)) continue;
        btTransform world = obj->getWorldTransform() * compound->getChildTransform(i);
        btVector3 mn, mx;
        child->getAabb(world, mn, mx);
        if (!SegmentHitsBox(from.getOrigin(), delta, mn, mx)) continue;
        cb.current = c;
        cb.basis = world.getBasis();
        btCollisionWorld::rayTestSingle(from, to, obj, child, world, cb);
    }
}

}  // namespace

namespace {

// Sweep of a body's inner sphere against what it can hit (Bullet's own sweep callback is private).
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(btCollisionObject* me, const btVector3& from, const btVector3& to,
                  btOverlappingPairCache* pairs, btDispatcher* dispatcher)
        : ClosestConvexResultCallback(from, to), me_(me), pairs_(pairs), dispatcher_(dispatcher) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == me_ || !other->hasContactResponse()) return false;
        if (pairs_->getOverlapFilterCallback() &&
            !pairs_->getOverlapFilterCallback()->needBroadphaseCollision(proxy, me_->getBroadphaseHandle()))
            return false;
        return dispatcher_->needsCollision(me_, other) && dispatcher_->needsResponse(me_, other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitCollisionObject == me_) return 1;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving away from the surface (or along it) is no impact.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -allowedPenetration) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    float allowedPenetration = 0.04f;

private:
    btCollisionObject* me_;
    btOverlappingPairCache* pairs_;
    btDispatcher* dispatcher_;
};

}  // namespace

class HitchDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    HitchDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                       btCollisionConfiguration* c, PhysicsWorld* owner)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}
    void saveKinematicState(btScalar dt) override { owner_->PrepareKinematicBodies(dt); }
    void solveConstraints(btContactSolverInfo& info) override {
        owner_->CapturePreSolve();
        btDiscreteDynamicsWorld::solveConstraints(info);
    }
    // Bullet sweeps only convex bodies; ours are compounds, so fast ones are swept here: the body's
    // inner sphere goes from the old to the new place and the motion stops where it first hits.
    void integrateTransforms(btScalar dt) override {
        sweeps_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            if (!b->isActive() || b->isStaticOrKinematicObject() || b->getCollisionShape()->isConvex())
                continue;
            if (b->getCcdSquareMotionThreshold() <= 0) continue;
            btTransform predicted;
            b->predictIntegratedTransform(dt, predicted);
            if ((predicted.getOrigin() - b->getWorldTransform().getOrigin()).length2() <=
                b->getCcdSquareMotionThreshold())
                continue;
            sweeps_.push_back({b, b->getWorldTransform(), predicted});
        }
        btDiscreteDynamicsWorld::integrateTransforms(dt);
        for (const Sweep& s : sweeps_) {
            btSphereShape sphere(s.body->getCcdSweptSphereRadius());
            SweepCallback cb(s.body, s.from.getOrigin(), s.to.getOrigin(),
                             getBroadphase()->getOverlappingPairCache(), getDispatcher());
            cb.allowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
            btTransform to = s.to;
            to.setBasis(s.from.getBasis());
            convexSweepTest(&sphere, s.from, to, cb);
            if (!cb.hasHit() || cb.m_closestHitFraction >= 1) continue;
            btTransform clamped;
            btTransformUtil::integrateTransform(s.from, s.body->getLinearVelocity(),
                                                s.body->getAngularVelocity(), dt * cb.m_closestHitFraction,
                                                clamped);
            s.body->proceedToTransform(clamped);
        }
    }
    const btAlignedObjectArray<btPersistentManifold*>& PredictiveManifolds() const {
        return m_predictiveManifolds;
    }

private:
    struct Sweep {
        btRigidBody* body;
        btTransform from, to;
    };
    PhysicsWorld* owner_;
    std::vector<Sweep> sweeps_;
};

PhysicsWorld& PhysicsWorld::Get() {
    if (!gWorld) {
        gWorld = new PhysicsWorld();  // lives for the process: components may outlive any owner
        Physics::InstallLoopHooks();
    }
    return *gWorld;
}

PhysicsWorld* PhysicsWorld::Current() {
    return gWorld;
}

PhysicsWorld::PhysicsWorld() {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<LayerFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<HitchDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                  configuration_.get(), this);
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(Physics::Gravity()));
    world_->getSolverInfo().m_numIterations = Physics::DefaultSolverIterations();
    world_->getDispatchInfo().m_useContinuous = true;
    gContactAddedCallback = ContactAdded;
    gCompoundChildShapePairCallback = ChildShapePair;
    gCompoundCompoundChildShapePairCallback = ChildShapePair;
    // The step's lists are kept between steps; room for a busy scene up front, so the first time
    // the truck meets more things at once than before does not grow them mid-drive.
    items_.reserve(256);
    preSolve_.reserve(128);
    current_.reserve(128);
    previous_.reserve(128);
    currentContacts_.reserve(512);
    previousContacts_.reserve(512);
    events_.reserve(128);
    candidates_.reserve(128);
    receivers_.reserve(4);
}

PhysicsWorld::~PhysicsWorld() = default;

btDiscreteDynamicsWorld& PhysicsWorld::Dynamics() {
    return *world_;
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Register(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.registryIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    c.ownerDirty_ = true;
    Queue(c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    int i = c.registryIndex_;
    colliders_[i] = colliders_.back();
    colliders_[i]->registryIndex_ = i;
    colliders_.pop_back();
    c.registryIndex_ = -1;
    DetachFromBody(c);
    RemoveColliderObject(c);
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.registered_) return;
    b.registered_ = true;
    b.registryIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    b.poseValid_ = false;
    // Colliders below it now belong to it (or stop being static).
    std::vector<Collider*> below;
    b.GetGameObject()->GetComponentsInChildren<Collider>(below, true);
    for (Collider* c : below) {
        c->ownerDirty_ = true;
        if (c->registered_) Queue(*c);
    }
    for (ConfigurableJoint* j : joints_)
        if (j->GetGameObject() == b.GetGameObject() || j->ConnectedBody() == &b) Queue(*j);
    Queue(b);
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (!b.registered_) return;
    // Keep the pose and velocities for a later return.
    if (b.inWorld_) {
        BodyOriginPose(b, b.pose_.position, b.pose_.rotation);
        b.poseValid_ = true;
        b.velocity_ = FromBt(b.body_->getLinearVelocity());
        b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
    }
    RemoveBodyFromWorld(b);
    b.registered_ = false;
    int i = b.registryIndex_;
    bodies_[i] = bodies_.back();
    bodies_[i]->registryIndex_ = i;
    bodies_.pop_back();
    b.registryIndex_ = -1;
    std::vector<Collider*> attached = b.colliders_;
    for (Collider* c : attached) {
        DetachFromBody(*c);
        c->ownerDirty_ = true;
        if (c->registered_) Queue(*c);
    }
    b.colliders_.clear();
}

void PhysicsWorld::Register(ConfigurableJoint& j) {
    if (j.registered_) return;
    j.registered_ = true;
    j.registryIndex_ = static_cast<int>(joints_.size());
    joints_.push_back(&j);
    Queue(j);
}

void PhysicsWorld::Unregister(ConfigurableJoint& j) {
    if (!j.registered_) return;
    RemoveJoint(j);
    j.registered_ = false;
    int i = j.registryIndex_;
    joints_[i] = joints_.back();
    joints_[i]->registryIndex_ = i;
    joints_.pop_back();
    j.registryIndex_ = -1;
    auto it = std::find(dirtyJoints_.begin(), dirtyJoints_.end(), &j);
    if (it != dirtyJoints_.end()) dirtyJoints_.erase(it);
    j.queued_ = false;
}

void PhysicsWorld::Queue(Collider& c) {
    pending_ = true;
    if (c.queued_) return;
    c.queued_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsWorld::Queue(Rigidbody& b) {
    pending_ = true;
    if (b.queued_) return;
    b.queued_ = true;
    dirtyBodies_.push_back(&b);
}

void PhysicsWorld::Queue(ConfigurableJoint& j) {
    pending_ = true;
    if (j.queued_) return;
    j.queued_ = true;
    dirtyJoints_.push_back(&j);
}

void PhysicsWorld::Forget(Collider& c) {
    // While callbacks run, records are only blanked: the event list points into them.
    auto drop = [&](std::vector<ContactPair>& pairs) {
        for (auto& p : pairs) {
            if (p.colliderA == &c) p.colliderA = nullptr;
            if (p.colliderB == &c) p.colliderB = nullptr;
        }
        if (dispatching_) return;
        pairs.erase(
            std::remove_if(pairs.begin(), pairs.end(),
                           [](const ContactPair& p) { return p.trigger && (!p.colliderA || !p.colliderB); }),
            pairs.end());
    };
    drop(previous_);
    drop(current_);
    auto it = std::find(dirtyColliders_.begin(), dirtyColliders_.end(), &c);
    if (it != dirtyColliders_.end()) dirtyColliders_.erase(it);
    c.queued_ = false;
}

void PhysicsWorld::Forget(Rigidbody& b) {
    auto drop = [&](std::vector<ContactPair>& pairs) {
        if (dispatching_) {
            for (auto& p : pairs)
                if (p.bodyA == &b || p.bodyB == &b) p.colliderA = p.colliderB = nullptr;
            return;
        }
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                   [&](const ContactPair& p) { return p.bodyA == &b || p.bodyB == &b; }),
                    pairs.end());
    };
    drop(previous_);
    drop(current_);
    auto it = std::find(dirtyBodies_.begin(), dirtyBodies_.end(), &b);
    if (it != dirtyBodies_.end()) dirtyBodies_.erase(it);
    b.queued_ = false;
    std::vector<ConfigurableJoint*> joints;  // RemoveJoint edits b.joints_
    joints.swap(b.joints_);
    for (ConfigurableJoint* j : joints) {
        if (j->builtA_ == &b || j->builtB_ == &b) RemoveJoint(*j);
        if (j->registered_) Queue(*j);
    }
}

// ---------------------------------------------------------------------------------------------
// Building the Bullet objects

void PhysicsWorld::RemoveColliderObject(Collider& c) {
    if (c.object_ && c.objectInWorld_) world_->removeCollisionObject(c.object_.get());
    c.objectInWorld_ = false;
}

void PhysicsWorld::DetachFromBody(Collider& c) {
    Rigidbody* b = c.body_;
    if (!b) return;
    auto it = std::find(b->colliders_.begin(), b->colliders_.end(), &c);
    if (it != b->colliders_.end()) b->colliders_.erase(it);
    // The compound holds the shape by pointer: take it out now, before the shape can go.
    if (b->compound_ && c.childIndex_ >= 0 && c.shape_) {
        if (b->inWorld_) RemoveBodyFromWorld(*b);
        b->compound_->removeChildShape(c.shape_.get());
    }
    c.childIndex_ = -1;
    c.body_ = nullptr;
    if (b->registered_) Queue(*b);
}

Rigidbody* PhysicsWorld::FindOwner(const Collider& c) {
    for (Transform* t = c.GetTransform(); t; t = t->Parent()) {
        GameObject* go = t->GetGameObject();
        if (!go || go->IsDestroyed()) continue;
        Rigidbody* rb = go->GetComponent<Rigidbody>();
        if (rb && rb->registered_) return rb;
    }
    return nullptr;
}

void PhysicsWorld::SyncCollider(Collider& c) {
    GameObject* go = c.GetGameObject();
    Transform* t = c.GetTransform();
    Vector3 scale = t->LossyScale();
    Rigidbody* owner = FindOwner(c);
    bool scaleChanged = (scale - c.builtScale_).sqrMagnitude() > 1e-10f;
    if (c.shapeDirty_ || !c.shape_ || scaleChanged) {
        DetachFromBody(c);
        RemoveColliderObject(c);
        if (c.object_) c.object_->setCollisionShape(nullptr);
        c.shape_ = c.CreateShape(scale);
        c.builtScale_ = scale;
        c.shapeDirty_ = false;
        if (c.shape_) c.shape_->setUserPointer(&c);
    }
    if (owner != c.body_) {
        DetachFromBody(c);
        c.body_ = owner;
        if (owner) owner->colliders_.push_back(&c);
    }
    c.layer_ = go->Layer();
    c.ownerDirty_ = false;
    c.info_.collider = &c;
    c.info_.layers = 1u << c.layer_;
    c.info_.collidesWith = static_cast<uint32_t>(Physics::GetLayerCollisionMask(c.layer_));
    c.info_.trigger = c.isTrigger_;
    c.info_.dynamic = false;
    if (!c.shape_) return;
    if (owner) {
        if (!c.isTrigger_) RemoveColliderObject(c);
        Queue(*owner);
        return;
    }
    // Static collider: its own object at the transform.
    RemoveColliderObject(c);
    c.info_.body = nullptr;
    if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c.info_);
    o.setWorldTransform(MakeTransform(t->TransformPoint(c.ShapeCenter()), t->Rotation()));
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setFriction(c.EffectiveMaterial().dynamicFriction);
    o.setRestitution(c.EffectiveMaterial().bounciness);
    world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Static objects count as asleep, so sleeping bodies resting on them cost nothing.
    o.forceActivationState(ISLAND_SLEEPING);
    c.objectInWorld_ = true;
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody& b) {
    std::vector<ConfigurableJoint*> joints;  // RemoveJoint edits b.joints_
    joints.swap(b.joints_);
    for (ConfigurableJoint* j : joints) {
        RemoveJoint(*j);
        if (j->registered_) Queue(*j);
    }
    if (b.body_ && b.inWorld_) world_->removeRigidBody(b.body_.get());
    b.inWorld_ = false;
    for (Collider* c : b.colliders_)
        if (c->isTrigger_) RemoveColliderObject(*c);
}

namespace {
// Inertia tensor of a child about the body origin axes, shifted to `com`.
btMatrix3x3 ChildInertia(const btCollisionShape& shape, float mass, const btTransform& local,
                         const btVector3& com) {
    btVector3 principal;
    shape.calculateLocalInertia(mass, principal);
    btMatrix3x3 r = local.getBasis();
    btMatrix3x3 diag(principal.x(), 0, 0, 0, principal.y(), 0, 0, 0, principal.z());
    btMatrix3x3 inertia = r * diag * r.transpose();
    btVector3 d = local.getOrigin() - com;
    float dd = d.dot(d);
    btMatrix3x3 shift(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), dd - d.y() * d.y(),
                      -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
    for (int i = 0; i < 3; ++i) inertia[i] += shift[i] * mass;
    return inertia;
}
}  // namespace

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    b.dirty_ = false;
    Vector3 originPos;
    Quaternion originRot;
    BodyOriginPose(b, originPos, originRot);
    Vector3 velocity = b.Velocity(), angular = b.AngularVelocity();
    Vector3 oldComWorld = b.WorldCenterOfMass();
    RemoveBodyFromWorld(b);

    // Poses of the colliders relative to the body origin, from the transforms.
    Transform* bt = b.GetTransform();
    Vector3 tPos = bt->Position();
    Quaternion tRotInv = Quaternion::Inverse(bt->Rotation());
    std::vector<Collider*> solids;
    float totalVolume = 0;
    btVector3 weighted(0, 0, 0);
    for (Collider* c : b.colliders_) {
        Transform* ct = c->GetTransform();
        c->localPosition_ = tRotInv * (ct->TransformPoint(c->ShapeCenter()) - tPos);
        c->localRotation_ = (tRotInv * ct->Rotation()).normalized();
        c->childIndex_ = -1;
        if (c->isTrigger_ || !c->shape_) continue;
        if (c->IsConcave() && !b.isKinematic_) {
            Debug::LogError("Physics: a triangle mesh collider on '" + c->GetGameObject()->Name() +
                            "' cannot move with a dynamic body; make it convex or the body kinematic");
            continue;
        }
        solids.push_back(c);
        float v = std::max(c->Volume(), 1e-9f);
        totalVolume += v;
        weighted += ToBt(c->localPosition_) * v;
    }
    btVector3 com = b.customCenterOfMass_ ? ToBt(b.customCenter_)
                                          : (totalVolume > 0 ? weighted / totalVolume : btVector3(0, 0, 0));
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (Collider* c : solids) {
        float m = b.mass_ * std::max(c->Volume(), 1e-9f) / totalVolume;
        tensor =
            tensor + ChildInertia(*c->shape_, m, MakeTransform(c->localPosition_, c->localRotation_), com);
    }
    btMatrix3x3 axes;
    axes.setIdentity();
    btVector3 inertia(b.mass_, b.mass_, b.mass_);  // no solid collider: a unit sphere-ish body
    if (!solids.empty()) {
        btMatrix3x3 diag = tensor;
        diag.diagonalize(axes, 1e-9f, 32);
        inertia = btVector3(diag[0][0], diag[1][1], diag[2][2]);
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1e-6f * b.mass_);
        if (axes.determinant() < 0) axes[0] = -axes[0];  // keep a proper rotation
    }
    btQuaternion axesRot;
    axes.getRotation(axesRot);
    b.comPosition_ = FromBt(com);
    b.comRotation_ = FromBt(axesRot).normalized();
    b.inertia_ = FromBt(inertia);
    btTransform comFrame = MakeTransform(b.comPosition_, b.comRotation_);
    btTransform comInv = comFrame.inverse();

    if (!b.compound_) b.compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
    while (b.compound_->getNumChildShapes() > 0)
        b.compound_->removeChildShapeByIndex(b.compound_->getNumChildShapes() - 1);
    for (Collider* c : solids) {
        c->childIndex_ = b.compound_->getNumChildShapes();
        b.compound_->addChildShape(comInv * MakeTransform(c->localPosition_, c->localRotation_),
                                   c->shape_.get());
    }
    b.compound_->recalculateLocalAabb();

    btTransform world = MakeTransform(originPos, originRot) * comFrame;
    if (!b.body_) {
        btRigidBody::btRigidBodyConstructionInfo ci(b.mass_, nullptr, b.compound_.get(), inertia);
        b.body_ = std::make_unique<btRigidBody>(ci);
    } else {
        b.body_->setCollisionShape(b.compound_.get());
    }
    btRigidBody& body = *b.body_;
    body.setUserPointer(&b.info_);
    body.setWorldTransform(world);
    body.setInterpolationWorldTransform(world);
    body.setCenterOfMassTransform(world);
    b.info_.body = &b;
    b.info_.collider = nullptr;
    b.info_.trigger = false;
    b.info_.layers = 0;
    b.info_.collidesWith = 0;
    for (Collider* c : solids) {
        b.info_.layers |= c->info_.layers;
        b.info_.collidesWith |= c->info_.collidesWith;
    }
    b.ApplyFlags();
    // Velocity of the (possibly moved) centre of mass.
    Vector3 newComWorld = FromBt(world.getOrigin());
    body.setLinearVelocity(ToBt(velocity + Vector3::Cross(angular, newComWorld - oldComWorld)));
    body.setAngularVelocity(ToBt(angular));
    world_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld_ = true;
    b.ApplyFlags();  // gravity is set by addRigidBody; apply useGravity after it
    b.currentPose_ = b.previousPose_ = {originPos, originRot};

    for (Collider* c : b.colliders_) {
        if (!c->isTrigger_ || !c->shape_) continue;
        RemoveColliderObject(*c);
        if (!c->object_) c->object_ = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c->object_;
        c->info_.body = &b;
        c->info_.trigger = true;
        o.setCollisionShape(c->shape_.get());
        o.setUserPointer(&c->info_);
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setActivationState(DISABLE_DEACTIVATION);
        world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        c->objectInWorld_ = true;
    }
    UpdateTriggerObjects(b);
    for (ConfigurableJoint* j : joints_)
        if (j->GetGameObject() == b.GetGameObject() || j->ConnectedBody() == &b) Queue(*j);
}

void PhysicsWorld::UpdateTriggerObjects(Rigidbody& b) {
    if (!b.inWorld_) return;
    btTransform origin =
        b.body_->getWorldTransform() * MakeTransform(b.comPosition_, b.comRotation_).inverse();
    for (Collider* c : b.colliders_) {
        if (!c->isTrigger_ || !c->objectInWorld_) continue;
        c->object_->setWorldTransform(origin * MakeTransform(c->localPosition_, c->localRotation_));
        world_->updateSingleAabb(c->object_.get());
    }
}

void PhysicsWorld::WakeBodiesIn(Vector3 min, Vector3 max) {
    struct Wake : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const ObjectInfo* info = InfoOf(o);
            if (info && info->dynamic && !info->collider && o->getActivationState() == ISLAND_SLEEPING)
                o->activate(true);
            return true;
        }
    } wake;
    broadphase_->aabbTest(ToBt(min), ToBt(max), wake);
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint& j) {
    if (j.constraint_) {
        world_->removeConstraint(j.constraint_.get());
        j.constraint_.reset();
    }
    for (Rigidbody* b : {j.builtA_, j.builtB_}) {
        if (!b) continue;
        auto it = std::find(b->joints_.begin(), b->joints_.end(), &j);
        if (it != b->joints_.end()) b->joints_.erase(it);
    }
    j.builtA_ = j.builtB_ = nullptr;
}

void PhysicsWorld::RebuildJoint(ConfigurableJoint& j) {
    RemoveJoint(j);
    j.dirty_ = false;
    if (!j.registered_) return;
    Rigidbody* a = j.GetComponent<Rigidbody>();
    Rigidbody* b = j.ConnectedBody();
    if (!a || !b || a == b || !a->inWorld_ || !b->inWorld_) return;

    if (!j.framesValid_ || j.framesA_ != a || j.framesB_ != b) {
        // The joint frame in each body's origin space, taken where the bodies stand now: their
        // relative rotation now is the joint's rest pose. Rebuilding a body later keeps it.
        Vector3 aPos, bPos;
        Quaternion aRot, bRot;
        BodyOriginPose(*a, aPos, aRot);
        BodyOriginPose(*b, bPos, bRot);
        Vector3 aScale = a->GetTransform()->LossyScale();
        Vector3 bScale = b->GetTransform()->LossyScale();
        // Joint axes in A's local space: x = axis, y = secondary axis (made orthogonal).
        Vector3 x = j.axis_.normalized();
        if (x == Vector3::zero()) x = Vector3::right();
        Vector3 y = Vector3::ProjectOnPlane(j.secondaryAxis_, x).normalized();
        if (y == Vector3::zero()) y = Vector3::ProjectOnPlane(Vector3::up(), x).normalized();
        if (y == Vector3::zero()) y = Vector3::ProjectOnPlane(Vector3::forward(), x).normalized();
        Vector3 z = Vector3::Cross(x, y);
        btMatrix3x3 jointLocal(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        btQuaternion jq;
        jointLocal.getRotation(jq);
        Quaternion jointRot = FromBt(jq).normalized();
        Vector3 anchorWorld = aPos + aRot * Vector3::Scale(j.anchor_, aScale);
        Vector3 connectedWorld;
        if (j.autoConfigureConnectedAnchor_) {
            Vector3 local = Quaternion::Inverse(bRot) * (anchorWorld - bPos);
            j.connectedAnchor_ = {bScale.x != 0 ? local.x / bScale.x : 0,
                                  bScale.y != 0 ? local.y / bScale.y : 0,
                                  bScale.z != 0 ? local.z / bScale.z : 0};
            connectedWorld = anchorWorld;
        } else {
            connectedWorld = bPos + bRot * Vector3::Scale(j.connectedAnchor_, bScale);
        }
        Quaternion bInv = Quaternion::Inverse(bRot);
        j.framePositionA_ = Vector3::Scale(j.anchor_, aScale);
        j.frameRotationA_ = jointRot;
        j.framePositionB_ = bInv * (connectedWorld - bPos);
        j.frameRotationB_ = (bInv * aRot * jointRot).normalized();
        j.framesValid_ = true;
        j.framesA_ = a;
        j.framesB_ = b;
    }
    btTransform frameA = MakeTransform(a->comPosition_, a->comRotation_).inverse() *
                         MakeTransform(j.framePositionA_, j.frameRotationA_);
    btTransform frameB = MakeTransform(b->comPosition_, b->comRotation_).inverse() *
                         MakeTransform(j.framePositionB_, j.frameRotationB_);
    j.constraint_ =
        std::make_unique<btGeneric6DofSpring2Constraint>(*a->body_, *b->body_, frameA, frameB, RO_XYZ);
    j.builtA_ = a;
    j.builtB_ = b;
    a->joints_.push_back(&j);
    b->joints_.push_back(&j);
    j.ApplySettings();
    world_->addConstraint(j.constraint_.get(), !j.enableCollision);
    if (!j.enableCollision) {
        // Contacts made before the coupling would linger in their manifold: drop the pair.
        btBroadphaseProxy* pa = a->body_->getBroadphaseHandle();
        btBroadphaseProxy* pb = b->body_->getBroadphaseHandle();
        if (pa && pb)
            broadphase_->getOverlappingPairCache()->removeOverlappingPair(pa, pb, dispatcher_.get());
    }
    a->body_->activate(true);
    b->body_->activate(true);
}

void PhysicsWorld::ScanForChanges() {
    for (size_t i = 0; i < colliders_.size();) {
        Collider* c = colliders_[i];
        if (c->IsDestroyed()) {
            Forget(*c);
            Unregister(*c);
            continue;
        }
        if (c->GetGameObject()->Layer() != c->layer_) Queue(*c);
        ++i;
    }
    for (size_t i = 0; i < bodies_.size();) {
        Rigidbody* b = bodies_[i];
        if (b->IsDestroyed()) {
            Forget(*b);
            Unregister(*b);
            continue;
        }
        ++i;
    }
    for (size_t i = 0; i < joints_.size();) {
        ConfigurableJoint* j = joints_[i];
        if (j->IsDestroyed()) {
            Unregister(*j);
            continue;
        }
        if (j->constraint_ && j->ConnectedBody() != j->builtB_) Queue(*j);
        ++i;
    }
}

void PhysicsWorld::SettingsChanged() {
    world_->setGravity(ToBt(Physics::Gravity()));
    world_->getSolverInfo().m_numIterations = Physics::DefaultSolverIterations();
    for (Collider* c : colliders_) Queue(*c);
    for (Rigidbody* b : bodies_) Queue(*b);
}

void PhysicsWorld::Sync() {
    if (!pending_) return;
    pending_ = false;
    // Colliders first (they decide which bodies need rebuilding), then bodies, then joints.
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        Collider* c = dirtyColliders_[i];
        c->queued_ = false;
        if (c->registered_ && !c->IsDestroyed()) SyncCollider(*c);
    }
    dirtyColliders_.clear();
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody* b = dirtyBodies_[i];
        b->queued_ = false;
        if (b->registered_ && !b->IsDestroyed()) RebuildBody(*b);
    }
    dirtyBodies_.clear();
    for (size_t i = 0; i < dirtyJoints_.size(); ++i) {
        ConfigurableJoint* j = dirtyJoints_[i];
        j->queued_ = false;
        RebuildJoint(*j);
    }
    dirtyJoints_.clear();
    pending_ = !dirtyColliders_.empty() || !dirtyBodies_.empty() || !dirtyJoints_.empty();
    if (pending_) Sync();
}

// ---------------------------------------------------------------------------------------------
// Poses

btTransform PhysicsWorld::ColliderTransform(const Collider& c) const {
    if (c.body_ && c.body_->inWorld_ && c.registered_) {
        const Rigidbody& b = *c.body_;
        btTransform origin =
            b.body_->getWorldTransform() * MakeTransform(b.comPosition_, b.comRotation_).inverse();
        return origin * MakeTransform(c.localPosition_, c.localRotation_);
    }
    if (c.object_ && c.objectInWorld_) return c.object_->getWorldTransform();
    const Transform* t = c.GetTransform();
    return MakeTransform(t->TransformPoint(c.ShapeCenter()), t->Rotation());
}

void PhysicsWorld::BodyOriginPose(const Rigidbody& b, Vector3& position, Quaternion& rotation) const {
    if (b.body_ && b.inWorld_) {
        btTransform origin =
            b.body_->getWorldTransform() * MakeTransform(b.comPosition_, b.comRotation_).inverse();
        position = FromBt(origin.getOrigin());
        rotation = FromBt(origin.getRotation()).normalized();
        return;
    }
    if (b.poseValid_) {
        position = b.pose_.position;
        rotation = b.pose_.rotation;
        return;
    }
    position = b.GetTransform()->Position();
    rotation = b.GetTransform()->Rotation();
}

void PhysicsWorld::TeleportBody(Rigidbody& b, Vector3 position, Quaternion rotation) {
    if (!(b.body_ && b.inWorld_)) {
        b.pose_ = {position, rotation.normalized()};
        b.poseValid_ = true;
        return;
    }
    btTransform world = MakeTransform(position, rotation) * MakeTransform(b.comPosition_, b.comRotation_);
    b.body_->setWorldTransform(world);
    b.body_->setInterpolationWorldTransform(world);
    b.body_->setCenterOfMassTransform(world);
    b.body_->activate(true);
    world_->updateSingleAabb(b.body_.get());
    b.previousPose_ = b.currentPose_ = {position, rotation.normalized()};
    b.kinematicTargetSet_ = false;
    UpdateTriggerObjects(b);
}

void PhysicsWorld::WriteBack(bool stepped) {
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || b->IsDestroyed()) continue;
        btRigidBody& body = *b->body_;
        Vector3 p;
        Quaternion q;
        if (b->isKinematic_) {
            if (!b->kinematicTargetSet_) continue;
            b->kinematicTargetSet_ = false;
            BodyOriginPose(*b, p, q);
            b->previousPose_ = b->currentPose_ = {p, q};
            b->GetTransform()->SetPositionAndRotationSilently(p, q);
            UpdateTriggerObjects(*b);
            continue;
        }
        if (stepped) b->previousPose_ = b->currentPose_;
        if (!body.isActive() && stepped) continue;
        // Angular speed limit, as the engine applies it.
        btVector3 w = body.getAngularVelocity();
        float limit = b->maxAngularVelocity_;
        if (w.length2() > limit * limit) body.setAngularVelocity(w * (limit / w.length()));
        BodyOriginPose(*b, p, q);
        b->currentPose_ = {p, q};
        b->GetTransform()->SetPositionAndRotationSilently(p, q);
        UpdateTriggerObjects(*b);
    }
}

void PhysicsWorld::Interpolate(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || b->isKinematic_ || b->interpolation_ != RigidbodyInterpolation::Interpolate)
            continue;
        Vector3 p = Vector3::LerpUnclamped(b->previousPose_.position, b->currentPose_.position, alpha);
        Quaternion q = Quaternion::Slerp(b->previousPose_.rotation, b->currentPose_.rotation, alpha);
        b->GetTransform()->SetPositionAndRotationSilently(p, q);
    }
}

void PhysicsWorld::SyncTransforms() {
    Sync();
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || b->isKinematic_) continue;
        b->GetTransform()->SetPositionAndRotationSilently(b->currentPose_.position, b->currentPose_.rotation);
    }
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    if (dispatching_) {
        Debug::LogError("Physics: Simulate called from a contact callback is ignored");
        return;
    }
    ScanForChanges();
    Sync();
    lastStep_ = dt;
    for (Rigidbody* b : bodies_)
        if (b->wantsSleep_ && b->inWorld_) {
            b->wantsSleep_ = false;
            b->Sleep();
        }
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        btRigidBody& body = *b->body_;
        // Linear damping per step as the engine's drag: v ← v / (1 + drag·dt).
        auto damping = [dt](float drag) {
            return drag <= 0 ? 0.0f : std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
        };
        body.setDamping(damping(b->drag_), damping(b->angularDrag_));
        if (!b->isKinematic_) {
            if (b->pendingForce_ != Vector3::zero()) body.applyCentralForce(ToBt(b->pendingForce_));
            if (b->pendingTorque_ != Vector3::zero()) body.applyTorque(ToBt(b->pendingTorque_));
        }
        b->pendingForce_ = b->pendingTorque_ = Vector3::zero();
    }
    preSolve_.clear();
    world_->stepSimulation(dt, 0, dt);
    ++stepCount_;
    // Kinematic bodies moved through the step at their velocity; now they arrive at their targets.
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || !b->isKinematic_ || !b->kinematicTargetSet_) continue;
        btTransform target = MakeTransform(b->kinematicTarget_.position, b->kinematicTarget_.rotation) *
                             MakeTransform(b->comPosition_, b->comRotation_);
        b->body_->setWorldTransform(target);
        b->body_->setInterpolationWorldTransform(target);
        world_->updateSingleAabb(b->body_.get());
    }
    WriteBack(true);
    GatherContacts();
    DiffAndDispatch();
    // Broken joints are destroyed, as the engine does.
    for (size_t i = 0; i < joints_.size(); ++i) {
        ConfigurableJoint* j = joints_[i];
        if (j->constraint_ && !j->constraint_->isEnabled()) {
            RemoveJoint(*j);
            Object::Destroy(j);
        }
    }
}

void PhysicsWorld::PrepareKinematicBodies(float dt) {
    // Bullet would place a kinematic body at its target before solving and still give it the
    // velocity of the move, so what it drags along would run one step ahead. Instead the body stays
    // where it is for the solve, moving at the velocity that reaches the target by the step's end.
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || !b->isKinematic_) continue;
        btRigidBody& body = *b->body_;
        btVector3 linear(0, 0, 0), angular(0, 0, 0);
        if (b->kinematicTargetSet_ && dt > 0) {
            btTransform target = MakeTransform(b->kinematicTarget_.position, b->kinematicTarget_.rotation) *
                                 MakeTransform(b->comPosition_, b->comRotation_);
            btTransformUtil::calculateVelocity(body.getWorldTransform(), target, dt, linear, angular);
        }
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
        body.setInterpolationLinearVelocity(linear);
        body.setInterpolationAngularVelocity(angular);
        body.setInterpolationWorldTransform(body.getWorldTransform());
    }
}

void PhysicsWorld::CapturePreSolve() {
    auto capture = [this](btPersistentManifold* m) {
        if (m->getNumContacts() == 0) return;
        const ObjectInfo* a = InfoOf(m->getBody0());
        const ObjectInfo* b = InfoOf(m->getBody1());
        if (!a || !b || a->trigger || b->trigger) return;
        Vector3 va = LinearVelocityOf(m->getBody0()), vb = LinearVelocityOf(m->getBody1());
        bool aFirst = a->serial < b->serial;
        preSolve_.push_back({PairKey(a->serial, b->serial), aFirst ? vb - va : va - vb});
    };
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) capture(dispatcher_->getManifoldByIndexInternal(i));
    const auto& predictive = world_->PredictiveManifolds();
    for (int i = 0; i < predictive.size(); ++i) capture(predictive[i]);
}

bool PhysicsWorld::WasTouching(uint64_t key, bool trigger) const {
    auto it = std::lower_bound(previous_.begin(), previous_.end(), std::make_pair(key, trigger),
                               [](const ContactPair& p, const std::pair<uint64_t, bool>& k) {
                                   return p.key != k.first ? p.key < k.first : p.trigger < k.second;
                               });
    return it != previous_.end() && it->key == key && it->trigger == trigger;
}

void PhysicsWorld::GatherContacts() {
    items_.clear();
    auto add = [this](btPersistentManifold* m, bool predictive) {
        int n = m->getNumContacts();
        if (n == 0) return;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const ObjectInfo* a = InfoOf(o0);
        const ObjectInfo* b = InfoOf(o1);
        if (!a || !b) return;
        if (a->trigger || b->trigger) {
            if (predictive) return;
            for (int i = 0; i < n; ++i) {
                const btManifoldPoint& p = m->getContactPoint(i);
                Collider* c0 = ColliderAt(o0, p.m_index0);
                Collider* c1 = ColliderAt(o1, p.m_index1);
                if (!c0 || !c1 || c0->IsDestroyed() || c1->IsDestroyed()) continue;
                bool swapped = c0->info_.serial > c1->info_.serial;
                items_.push_back({PairKey(c0->info_.serial, c1->info_.serial), true, false, m, i,
                                  swapped ? c1 : c0, swapped ? c0 : c1, swapped, p.getDistance()});
            }
            return;
        }
        float minDistance = 1e30f;
        bool impact = false;
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& p = m->getContactPoint(i);
            minDistance = std::min(minDistance, p.getDistance());
            impact |= p.m_appliedImpulse > 0;
        }
        if (predictive && !impact) return;
        const btManifoldPoint& p0 = m->getContactPoint(0);
        Collider* c0 = ColliderAt(o0, p0.m_index0);
        Collider* c1 = ColliderAt(o1, p0.m_index1);
        if (!c0 || !c1 || c0->IsDestroyed() || c1->IsDestroyed()) return;
        bool swapped = a->serial > b->serial;
        items_.push_back({PairKey(a->serial, b->serial), false, predictive, m, -1, swapped ? c1 : c0,
                          swapped ? c0 : c1, swapped, predictive ? -1.0f : minDistance});
    };
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) add(dispatcher_->getManifoldByIndexInternal(i), false);
    const auto& predictive = world_->PredictiveManifolds();
    for (int i = 0; i < predictive.size(); ++i) add(predictive[i], true);

    std::sort(items_.begin(), items_.end(), [](const Item& x, const Item& y) {
        if (x.key != y.key) return x.key < y.key;
        if (x.trigger != y.trigger) return x.trigger < y.trigger;
        return x.predictive < y.predictive;
    });
    std::sort(preSolve_.begin(), preSolve_.end(),
              [](const PreSolve& x, const PreSolve& y) { return x.key < y.key; });

    current_.clear();
    currentContacts_.clear();
    for (size_t i = 0; i < items_.size();) {
        size_t end = i;
        float minDistance = 1e30f;
        while (end < items_.size() && items_[end].key == items_[i].key &&
               items_[end].trigger == items_[i].trigger) {
            minDistance = std::min(minDistance, items_[end].minDistance);
            ++end;
        }
        const Item& first = items_[i];
        bool touching =
            WasTouching(first.key, first.trigger) || minDistance <= (first.trigger ? 0.0f : kEnterDistance);
        if (!touching) {
            i = end;
            continue;
        }
        ContactPair pair;
        pair.key = first.key;
        pair.trigger = first.trigger;
        pair.colliderA = first.colliderA;
        pair.colliderB = first.colliderB;
        const btCollisionObject* objA =
            first.swapped ? first.manifold->getBody1() : first.manifold->getBody0();
        const btCollisionObject* objB =
            first.swapped ? first.manifold->getBody0() : first.manifold->getBody1();
        if (first.trigger) {
            pair.bodyA = pair.colliderA->body_;
            pair.bodyB = pair.colliderB->body_;
        } else {
            pair.bodyA = InfoOf(objA)->body;
            pair.bodyB = InfoOf(objB)->body;
        }
        pair.resting = !AwakeDynamic(objA, InfoOf(objA)) && !AwakeDynamic(objB, InfoOf(objB));
        pair.firstContact = static_cast<int>(currentContacts_.size());
        if (!first.trigger) {
            for (size_t k = i; k < end; ++k) {
                const Item& it = items_[k];
                btPersistentManifold* m = it.manifold;
                for (int p = 0; p < m->getNumContacts(); ++p) {
                    const btManifoldPoint& mp = m->getContactPoint(p);
                    if (it.predictive && mp.m_appliedImpulse <= 0) continue;
                    // Bullet's normal points from body1 toward body0; ours from B toward A.
                    btVector3 n = it.swapped ? -mp.m_normalWorldOnB : mp.m_normalWorldOnB;
                    Collider* c0 = ColliderAt(m->getBody0(), mp.m_index0);
                    Collider* c1 = ColliderAt(m->getBody1(), mp.m_index1);
                    ContactPoint cp;
                    cp.point = FromBt((mp.m_positionWorldOnA + mp.m_positionWorldOnB) * 0.5f);
                    cp.normal = FromBt(n);
                    cp.separation = mp.getDistance();
                    cp.thisCollider = it.swapped ? c1 : c0;
                    cp.otherCollider = it.swapped ? c0 : c1;
                    currentContacts_.push_back(cp);
                    pair.impulse += FromBt(n * mp.m_appliedImpulse);
                }
            }
            auto pre = std::lower_bound(preSolve_.begin(), preSolve_.end(), first.key,
                                        [](const PreSolve& p, uint64_t k) { return p.key < k; });
            if (pre != preSolve_.end() && pre->key == first.key)
                pair.relativeVelocity = pre->relativeVelocity;
            else
                pair.relativeVelocity = LinearVelocityOf(objB) - LinearVelocityOf(objA);
        }
        pair.contactCount = static_cast<int>(currentContacts_.size()) - pair.firstContact;
        current_.push_back(pair);
        i = end;
    }
}

void PhysicsWorld::DiffAndDispatch() {
    events_.clear();
    auto less = [](const ContactPair& x, const ContactPair& y) {
        return x.key != y.key ? x.key < y.key : x.trigger < y.trigger;
    };
    size_t i = 0, k = 0;
    while (i < current_.size() || k < previous_.size()) {
        if (k >= previous_.size() || (i < current_.size() && less(current_[i], previous_[k]))) {
            events_.push_back({EventType::Enter, &current_[i], &currentContacts_});
            ++i;
        } else if (i >= current_.size() || less(previous_[k], current_[i])) {
            if (previous_[k].colliderA && previous_[k].colliderB)
                events_.push_back({EventType::Exit, &previous_[k], &previousContacts_});
            ++k;
        } else {
            if (!current_[i].resting) events_.push_back({EventType::Stay, &current_[i], &currentContacts_});
            ++i;
            ++k;
        }
    }
    dispatching_ = true;
    for (const Event& e : events_) Deliver(e);
    dispatching_ = false;
    std::swap(previous_, current_);
    std::swap(previousContacts_, currentContacts_);
    current_.clear();
    currentContacts_.clear();
}

void PhysicsWorld::Deliver(const Event& e) {
    const ContactPair& p = *e.pair;
    if (!p.colliderA || !p.colliderB || p.colliderA->IsDestroyed() || p.colliderB->IsDestroyed()) return;
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? p.colliderA : p.colliderB;
        Rigidbody* body = side == 0 ? p.bodyA : p.bodyB;
        receivers_.clear();
        if (body && !body->IsDestroyed())
            receivers_.push_back(body->GetGameObject());
        else if (!body)
            receivers_.push_back(self->GetGameObject());
        // A trigger on a child object of a body also hears its own events.
        if (p.trigger && self->isTrigger_ && body && self->GetGameObject() != body->GetGameObject())
            receivers_.push_back(self->GetGameObject());
        for (GameObject* go : receivers_) DeliverToObject(go, e, side == 0);
    }
}

void PhysicsWorld::DeliverToObject(GameObject* receiver, const Event& e, bool sideA) {
    const ContactPair& p = *e.pair;
    Collider* other = sideA ? p.colliderB : p.colliderA;
    if (!receiver || receiver->IsDestroyed() || !receiver->ActiveInHierarchy()) return;
    std::span<const ContactPoint> contacts;
    if (e.type != EventType::Exit && p.contactCount > 0)
        contacts = std::span<const ContactPoint>(e.contacts->data() + p.firstContact, p.contactCount);
    Rigidbody* otherBody = sideA ? p.bodyB : p.bodyA;
    Collision collision(other, otherBody, sideA ? p.relativeVelocity : -p.relativeVelocity,
                        sideA ? p.impulse : -p.impulse, contacts, !sideA);
    // Index loop over the components there were when delivery began: a callback may add some
    // (a dispatcher), which hear from the next event on.
    const size_t count = receiver->Components().size();
    for (size_t i = 0; i < count && i < receiver->Components().size(); ++i) {
        if (receiver->IsDestroyed() || !receiver->ActiveInHierarchy()) return;
        if (other->IsDestroyed()) return;
        Component* c = receiver->Components()[i].get();
        if (c->IsDestroyed()) continue;
        auto* listener = dynamic_cast<CollisionListener*>(c);
        if (!listener) continue;
        const char* what = "";
        try {
            if (p.trigger) {
                switch (e.type) {
                    case EventType::Enter:
                        what = "OnTriggerEnter";
                        listener->OnTriggerEnter(other);
                        break;
                    case EventType::Stay:
                        what = "OnTriggerStay";
                        listener->OnTriggerStay(other);
                        break;
                    case EventType::Exit:
                        what = "OnTriggerExit";
                        listener->OnTriggerExit(other);
                        break;
                }
            } else {
                switch (e.type) {
                    case EventType::Enter:
                        what = "OnCollisionEnter";
                        listener->OnCollisionEnter(collision);
                        break;
                    case EventType::Stay:
                        what = "OnCollisionStay";
                        listener->OnCollisionStay(collision);
                        break;
                    case EventType::Exit:
                        what = "OnCollisionExit";
                        listener->OnCollisionExit(collision);
                        break;
                }
            }
        } catch (const std::exception& ex) {
            Debug::LogException(ex,
                                DemangledName(typeid(*c)) + "." + what + " on '" + receiver->Name() + "'");
        } catch (...) {
            Debug::LogException(std::current_exception(),
                                DemangledName(typeid(*c)) + "." + what + " on '" + receiver->Name() + "'");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           bool hitTriggers, RaycastHit* hit) {
    Sync();
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0)) return false;
    float length = std::min(maxDistance, 1e5f);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    candidates_.clear();
    CollectRay collect;
    collect.out = &candidates_;
    btVector3 d = ToBt(dir);
    collect.m_rayDirectionInverse =
        btVector3(d[0] == 0 ? BT_LARGE_FLOAT : 1 / d[0], d[1] == 0 ? BT_LARGE_FLOAT : 1 / d[1],
                  d[2] == 0 ? BT_LARGE_FLOAT : 1 / d[2]);
    collect.m_signs[0] = collect.m_rayDirectionInverse[0] < 0;
    collect.m_signs[1] = collect.m_rayDirectionInverse[1] < 0;
    collect.m_signs[2] = collect.m_rayDirectionInverse[2] < 0;
    collect.m_lambda_max = length;
    broadphase_->rayTest(from, to, collect);
    ClosestRay cb;
    btTransform tf(btQuaternion::getIdentity(), from), tt(btQuaternion::getIdentity(), to);
    for (btCollisionObject* o : candidates_) RayAgainst(o, tf, tt, layerMask, hitTriggers, cb);
    if (!cb.hitCollider) return false;
    if (hit) {
        hit->collider = cb.hitCollider;
        hit->distance = cb.m_closestHitFraction * length;
        hit->point = origin + dir * hit->distance;
        hit->normal = FromBt(cb.normal.fuzzyZero() ? cb.normal : cb.normal.normalized());
        hit->triangleIndex = cb.triangle;
    }
    return true;
}

void PhysicsWorld::RaycastBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> results) {
    Sync();
    size_t count = std::min(commands.size(), results.size());
    size_t start = 0;
    while (start < count) {
        // Group neighbouring rays whose joint box stays small: one broadphase query serves them all.
        btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
        float longest = 0;
        size_t end = start;
        for (; end < count; ++end) {
            const RaycastCommand& c = commands[end];
            Vector3 dir = c.direction.normalized();
            if (dir == Vector3::zero() || !(c.distance > 0)) continue;
            float len = std::min(c.distance, 1e5f);
            btVector3 a = ToBt(c.from), b = ToBt(c.from + dir * len);
            btVector3 nmn = mn, nmx = mx;
            nmn.setMin(a);
            nmn.setMin(b);
            nmx.setMax(a);
            nmx.setMax(b);
            float newLongest = std::max(longest, len);
            btVector3 ext = nmx - nmn;
            float limit = std::max(1.0f, 2.5f * newLongest);
            if (end > start && ext[ext.maxAxis()] > limit) break;
            mn = nmn;
            mx = nmx;
            longest = newLongest;
        }
        if (end == start) end = start + 1;
        candidates_.clear();
        triangles_.clear();
        if (longest > 0) {
            CollectObjects collect;
            collect.out = &candidates_;
            broadphase_->aabbTest(mn, mx, collect);
            // Static meshes: fetch the triangles inside the group's box once, test rays against them below.
            for (btCollisionObject*& o : candidates_) {
                const ObjectInfo* info = InfoOf(o);
                if (!info || !info->collider || info->collider->IsTrigger()) continue;
                const btCollisionShape* shape = o->getCollisionShape();
                if (!shape || !shape->isConcave()) continue;
                btTransform inv = o->getWorldTransform().inverse();
                btVector3 lmn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), lmx = -lmn;
                for (int corner = 0; corner < 8; ++corner) {
                    btVector3 p((corner & 1) ? mx.x() : mn.x(), (corner & 2) ? mx.y() : mn.y(),
                                (corner & 4) ? mx.z() : mn.z());
                    btVector3 l = inv * p;
                    lmn.setMin(l);
                    lmx.setMax(l);
                }
                GatherTriangles gather;
                gather.out = &triangles_;
                gather.world = &o->getWorldTransform();
                gather.collider = info->collider;
                static_cast<const btConcaveShape*>(shape)->processAllTriangles(&gather, lmn, lmx);
                o = nullptr;  // done through the triangle list
            }
        }
        for (size_t i = start; i < end; ++i) {
            const RaycastCommand& c = commands[i];
            RaycastHit& r = results[i];
            r = RaycastHit{};
            Vector3 dir = c.direction.normalized();
            if (dir == Vector3::zero() || !(c.distance > 0)) continue;
            float len = std::min(c.distance, 1e5f);
            btTransform tf(btQuaternion::getIdentity(), ToBt(c.from));
            btTransform tt(btQuaternion::getIdentity(), ToBt(c.from + dir * len));
            ClosestRay cb;
            for (btCollisionObject* o : candidates_)
                if (o) RayAgainst(o, tf, tt, c.layerMask, false, cb);
            btVector3 from = tf.getOrigin(), delta = tt.getOrigin() - from;
            for (const Triangle& t : triangles_) {
                // Möller–Trumbore, both sides; the normal keeps the triangle's own winding.
                btVector3 e1 = t.b - t.a, e2 = t.c - t.a;
                btVector3 p = delta.cross(e2);
                float det = e1.dot(p);
                if (std::fabs(det) < 1e-12f) continue;
                float inv = 1.0f / det;
                btVector3 s0 = from - t.a;
                float u = s0.dot(p) * inv;
                if (u < 0 || u > 1) continue;
                btVector3 q = s0.cross(e1);
                float v = delta.dot(q) * inv;
                if (v < 0 || u + v > 1) continue;
                float f = e2.dot(q) * inv;
                if (f < 0 || f > cb.m_closestHitFraction) continue;
                if (!LayerInMask(t.collider, c.layerMask)) continue;
                cb.m_closestHitFraction = f;
                cb.hitCollider = t.collider;
                cb.normal = e1.cross(e2);
                cb.triangle = t.index;
            }
            if (!cb.hitCollider) continue;
            r.collider = cb.hitCollider;
            r.distance = cb.m_closestHitFraction * len;
            r.point = c.from + dir * r.distance;
            r.normal = FromBt(cb.normal.fuzzyZero() ? cb.normal : cb.normal.normalized());
            r.triangleIndex = cb.triangle;
        }
        start = end;
    }
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers,
                                std::span<Collider*> results) {
    Sync();
    if (results.empty() || !(radius >= 0)) return 0;
    candidates_.clear();
    CollectObjects collect;
    collect.out = &candidates_;
    btVector3 c = ToBt(center), r(radius, radius, radius);
    broadphase_->aabbTest(c - r, c + r, collect);
    int found = 0;
    float r2 = radius * radius;
    auto consider = [&](Collider* col) {
        if (!col || col->IsDestroyed() || !col->registered_) return true;
        if (col->isTrigger_ && !hitTriggers) return true;
        if (!LayerInMask(col, layerMask)) return true;
        if ((col->ClosestPoint(center) - center).sqrMagnitude() > r2) return true;
        for (int i = 0; i < found; ++i)
            if (results[i] == col) return true;
        results[found++] = col;
        return found < static_cast<int>(results.size());
    };
    for (btCollisionObject* o : candidates_) {
        const ObjectInfo* info = InfoOf(o);
        if (!info) continue;
        if (info->collider) {
            if (!consider(info->collider)) break;
            continue;
        }
        const btCollisionShape* shape = o->getCollisionShape();
        if (!shape || !shape->isCompound()) continue;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        bool full = false;
        for (int i = 0; i < compound->getNumChildShapes() && !full; ++i)
            full = !consider(ColliderOfShape(compound->getChildShape(i)));
        if (full) break;
    }
    return found;
}

}  // namespace hitch::platform

namespace hitch::platform {

namespace {
void AddVector(Fnv1a& hash, const btVector3& v) {
    hash.Add(v.x());
    hash.Add(v.y());
    hash.Add(v.z());
}
}  // namespace

void PhysicsWorld::HashState(Fnv1a& hash) const {
    hash.Add(static_cast<uint64_t>(bodies_.size()));
    for (const Rigidbody* b : bodies_) {
        if (!b->body_ || !b->inWorld_) {
            // Not simulated (yet): its transform is what the next step starts from.
            const Vector3 p = b->GetTransform()->Position();
            const Quaternion q = b->GetTransform()->Rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash.Add(f);
            continue;
        }
        const btTransform& t = b->body_->getWorldTransform();
        for (int row = 0; row < 3; ++row) AddVector(hash, t.getBasis()[row]);
        AddVector(hash, t.getOrigin());
        AddVector(hash, b->body_->getLinearVelocity());
        AddVector(hash, b->body_->getAngularVelocity());
        hash.Add(static_cast<int32_t>(b->body_->getActivationState()));
    }
}

}  // namespace hitch::platform
