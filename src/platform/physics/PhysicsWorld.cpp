/*
 * Keeps a Bullet world in step with the collider, rigid body and joint components and advances it
 * one step at a time. Registered components sit in flat lists; a change only puts them on a queue,
 * and Sync later updates the Bullet side from it. Step looks for unannounced changes, syncs, feeds
 * in damping and forces, runs Bullet, moves kinematic bodies to their targets, writes poses back
 * and then dispatches contacts. Layers are filtered twice, per object in the broadphase and per
 * child shape inside compounds. One world serves the process: Get creates it, Current only looks.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Fnv1a.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"

// The world itself: its creation, the registration of components, keeping it in step with them,
// and the step. Building the Bullet objects is in PhysicsWorldBodies.cpp, the contacts in
// PhysicsWorldContacts.cpp, the queries in PhysicsWorldQueries.cpp.

namespace hitch::platform {

using physics_detail::ColliderOfShape;
using physics_detail::InfoOf;
using physics_detail::ObjectInfo;

namespace {

PhysicsWorld* gWorld = nullptr;

// Decides whether Bullet pairs two collision objects at all; objects without info are let through.
// Parts of one body never meet, nor do two objects without a body, even if one is a trigger. Solid
// pairs with no dynamic side, such as kinematic against static, are dropped, while a trigger keeps
// them. The last test looks one way only and relies on the layer matrix being symmetric.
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

// Finer test for the child shapes inside compounds, which the object masks cannot settle: if a
// body has children on layers 3 and 5 and only 3 ignores the ground's layer, the pair passes
// LayerFilter because of 5 and this drops the child on 3. Shapes without a collider or game object
// are allowed.
bool ChildShapePair(const btCollisionShape* s0, const btCollisionShape* s1) {
    const Collider* a = ColliderOfShape(s0);
    const Collider* b = ColliderOfShape(s1);
    if (!a || !b) return true;
    const GameObject* ga = a->GetGameObject();
    const GameObject* gb = b->GetGameObject();
    if (!ga || !gb) return true;
    return !Physics::GetIgnoreLayerCollision(ga->Layer(), gb->Layer());
}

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
    // The dot product below is the distance moved into the surface in metres: 0.5 m straight down
    // onto a floor gives -0.5 and counts, while 0.02 m gives -0.02 and lies within the allowed
    // 0.04. Returning 1 leaves the closest hit as it was.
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

// Bullet sweeps only convex bodies; ours are compounds, so fast ones are swept here: the body's
// inner sphere goes from the old to the new place and the motion stops where it first hits.
void HitchDynamicsWorld::integrateTransforms(btScalar dt) {
    // The base call below moves the bodies, so the old poses are saved before it and the sweeps
    // run after it. A threshold of zero or less means the body is not swept.
    sweeps_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (!b->isActive() || b->isStaticOrKinematicObject() || b->getCollisionShape()->isConvex()) continue;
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
        // Repeats the motion from the old pose for just the part of the step before the hit: a
        // fraction of 0.25 in a 0.02 s step integrates 0.005 s. The velocities are left untouched.
        btTransformUtil::integrateTransform(s.from, s.body->getLinearVelocity(), s.body->getAngularVelocity(),
                                            dt * cb.m_closestHitFraction, clamped);
        s.body->proceedToTransform(clamped);
    }
}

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
    // The filter must be in place before the first object enters, since Bullet consults it when a
    // pair forms and does not go back over existing pairs.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<HitchDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                  configuration_.get(), this);
    // Bullet then refreshes the bounds of active objects only, so code that moves any other object
    // has to update its bounds itself, as Step does with updateSingleAabb.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(Physics::Gravity()));
    world_->getSolverInfo().m_numIterations = Physics::DefaultSolverIterations();
    world_->getDispatchInfo().m_useContinuous = true;
    gContactAddedCallback = physics_detail::ContactAdded;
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
    batchRays_.reserve(64);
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

// Fills the gap with the last entry, so each registryIndex_ stays equal to its place: taking out
// index 1 of 4 moves entry 3 to 1. The index becomes -1 only after the move, which covers c being
// the last entry itself. A queued entry stays in dirtyColliders_, where Sync skips it because
// registered_ is false.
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
    // A joint must leave the queue here: unlike colliders and bodies, Sync rebuilds queued joints
    // without looking at registered_.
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

// Finds by polling what no call has announced: destroyed components, changed layers and joints
// given another connected body. After an Unregister the index stays put, because the last entry
// has moved into the freed slot and still has to be looked at.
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

// Applies the queues. queued_ is cleared before the work on an item, so the item can be queued
// again by what follows, and the loops go by index because the lists may grow under them. Whatever
// lands in a list already emptied, such as a collider queued during a body rebuild, is handled by
// the call at the end.
void PhysicsWorld::Sync() {
    if (!pending_) return;
    pending_ = false;
    ++geometryVersion_;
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
    // Comes after Sync, so that a body that has just entered the world can be put to sleep; one
    // still outside keeps its request.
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
            // Bullet multiplies velocity by (1 - damping)^dt, so the damping is chosen to make
            // that 1 / (1 + drag·dt). Drag 2 at dt 0.02 wants 1 / 1.04 = 0.9615: damping is 1 -
            // 1.04^-50 = 0.859, and 0.141^0.02 gives 0.9615 again.
            return drag <= 0 ? 0.0f : std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
        };
        body.setDamping(damping(b->drag_), damping(b->angularDrag_));
        if (!b->isKinematic_) {
            if (b->pendingForce_ != Vector3::zero()) body.applyCentralForce(ToBt(b->pendingForce_));
            if (b->pendingTorque_ != Vector3::zero()) body.applyTorque(ToBt(b->pendingTorque_));
        }
        // Forces collected for a kinematic body are dropped, not saved for when it turns dynamic;
        // a body outside the world was skipped above and keeps its own.
        b->pendingForce_ = b->pendingTorque_ = Vector3::zero();
    }
    preSolve_.clear();
    // With zero substeps Bullet takes exactly one step of dt and keeps no left-over time of its
    // own; the frame loop's accumulator does that.
    world_->stepSimulation(dt, 0, dt);
    ++stepCount_;
    // Kinematic bodies moved through the step at their velocity; now they arrive at their targets.
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || !b->isKinematic_ || !b->kinematicTargetSet_) continue;
        // The target is the pose of the object, whereas Bullet places a body by its centre of
        // mass, so the offset is multiplied on: target (0, 1, 0) with the centre at (0, 0.5, 0)
        // and no rotation puts the body at (0, 1.5, 0).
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
        // Bullet disables a constraint when its impulse passes the breaking threshold, so a built
        // but disabled one is a broken joint.
        if (j->constraint_ && !j->constraint_->isEnabled()) {
            RemoveJoint(*j);
            Object::Destroy(j);
        }
    }
}

namespace {
void AddVector(Fnv1a& hash, const btVector3& v) {
    hash.Add(v.x());
    hash.Add(v.y());
    hash.Add(v.z());
}
}  // namespace

void PhysicsWorld::HashState(Fnv1a& hash) const {
    // The count has the same type as the zero that Physics::HashState adds without a world, so
    // both hash alike.
    hash.Add(static_cast<uint64_t>(bodies_.size()));
    for (const Rigidbody* b : bodies_) {
        hash.Label(b->GetGameObject() ? b->GetGameObject()->Name() : "body");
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
        // Whether a body sleeps decides how the next steps move it, so two runs with equal poses
        // can still differ here.
        hash.Add(static_cast<int32_t>(b->body_->getActivationState()));
    }
}

}  // namespace hitch::platform
