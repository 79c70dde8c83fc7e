// Building the Bullet objects behind the colliders, bodies and joints, and the poses between
// the components and the simulation.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"

namespace hitch::platform {

using physics_detail::InfoOf;
using physics_detail::ObjectInfo;

// Takes the collider's own object out of the world but keeps the object itself, so SyncCollider or
// RebuildBody can set it up and add it again. The geometry count goes up even when nothing was in
// the world.
void PhysicsWorld::RemoveColliderObject(Collider& c) {
    ++geometryVersion_;
    if (c.object_ && c.objectInWorld_) world_->removeCollisionObject(c.object_.get());
    c.objectInWorld_ = false;
}

// Unlinks a collider from its body from both ends. A registered body is queued afterwards, because
// its mass, centre of mass and compound were all computed with this collider included.
void PhysicsWorld::DetachFromBody(Collider& c) {
    Rigidbody* b = c.body_;
    if (!b) return;
    auto it = std::find(b->colliders_.begin(), b->colliders_.end(), &c);
    if (it != b->colliders_.end()) b->colliders_.erase(it);
    // The compound holds the shape by pointer: take it out now, before the shape can go.
    if (b->compound_ && c.childIndex_ >= 0 && c.shape_) {
        // The body leaves the world before its compound changes. This also drops its joints and
        // trigger objects, which come back through the queued rebuild.
        if (b->inWorld_) RemoveBodyFromWorld(*b);
        // Bullet fills the gap with the last child, so the childIndex_ of other colliders may no
        // longer match their slot until RebuildBody renumbers them. Until then it only tells
        // whether a collider is in the compound.
        b->compound_->removeChildShape(c.shape_.get());
    }
    c.childIndex_ = -1;
    c.body_ = nullptr;
    if (b->registered_) Queue(*b);
}

// Walks up from the collider's own object, so the nearest registered Rigidbody wins. Destroyed
// objects and unregistered bodies are passed over, not treated as the end of the search. Null
// means the collider is static.
Rigidbody* PhysicsWorld::FindOwner(const Collider& c) {
    for (Transform* t = c.GetTransform(); t; t = t->Parent()) {
        GameObject* go = t->GetGameObject();
        if (!go || go->IsDestroyed()) continue;
        Rigidbody* rb = go->GetComponent<Rigidbody>();
        if (rb && rb->registered_) return rb;
    }
    return nullptr;
}

// Brings one collider in step with its components in a fixed order: shape, then owner, then filter
// info, then world object. An owned collider stops at queueing its body, since RebuildBody places
// it; an unowned one gets a static object here.
void PhysicsWorld::SyncCollider(Collider& c) {
    GameObject* go = c.GetGameObject();
    Transform* t = c.GetTransform();
    Vector3 scale = t->LossyScale();
    Rigidbody* owner = FindOwner(c);
    // The limit is on the squared length, so a scale change counts once it is longer than about
    // 0.00001. Smaller float noise from the parent chain does not rebuild the shape.
    bool scaleChanged = (scale - c.builtScale_).sqrMagnitude() > 1e-10f;
    if (c.shapeDirty_ || !c.shape_ || scaleChanged) {
        DetachFromBody(c);
        RemoveColliderObject(c);
        // The collision object holds its shape by raw pointer, so it is cleared before the next
        // assignment can release the old shape.
        if (c.object_) c.object_->setCollisionShape(nullptr);
        c.shape_ = c.CreateShape(scale);
        c.builtScale_ = scale;
        c.shapeDirty_ = false;
        // A body's info_ names no collider, because several may share its compound. The pointer on
        // the child shape is what leads back to the single collider.
        if (c.shape_) c.shape_->setUserPointer(&c);
    }
    // Also runs after a shape rebuild with an unchanged owner: DetachFromBody has set body_ to
    // null, so the collider is linked to its owner again here.
    if (owner != c.body_) {
        DetachFromBody(c);
        c.body_ = owner;
        if (owner) owner->colliders_.push_back(&c);
    }
    c.layer_ = go->Layer();
    c.ownerDirty_ = false;
    c.info_.collider = &c;
    // One bit per layer, so layer 3 gives 8. RebuildBody merges these masks over the solid
    // colliders, so they must be filled in before the owner is rebuilt.
    c.info_.layers = 1u << c.layer_;
    c.info_.collidesWith = static_cast<uint32_t>(Physics::GetLayerCollisionMask(c.layer_));
    c.info_.trigger = c.isTrigger_;
    c.info_.dynamic = false;
    // Without a shape the collider stays linked to its owner and keeps its info, but nothing is
    // added to the world.
    if (!c.shape_) return;
    if (owner) {
        // A solid collider that gains an owner lives only in the compound, so its static object
        // has to go. A trigger's object can stay for now: the queued rebuild removes it and adds
        // it back as part of the body.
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
    // The transform's scale is not part of this pose. It is already built into the shape by
    // CreateShape, and a Bullet transform carries only rotation and position.
    o.setWorldTransform(MakeTransform(t->TransformPoint(c.ShapeCenter()), t->Rotation()));
    // The custom material flag makes Bullet call the global contact-added callback for contacts
    // with this object.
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

// Takes the body out together with what depends on it: its joints, whose constraints refer to the
// Bullet body, and its trigger objects. The btRigidBody and the compound are kept for reuse by
// RebuildBody.
void PhysicsWorld::RemoveBodyFromWorld(Rigidbody& b) {
    ++geometryVersion_;
    std::vector<ConfigurableJoint*> joints;  // RemoveJoint edits b.joints_
    joints.swap(b.joints_);
    for (ConfigurableJoint* j : joints) {
        RemoveJoint(*j);
        // The joint is only unbuilt, not forgotten. Its stored frames stay, so the rebuild
        // restores the same rest pose.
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
    // Bullet gives only the diagonal inertia about the shape's own axes. It is turned into the
    // body's axes as R * D * R^T, then moved to the common centre of mass.
    btVector3 principal;
    shape.calculateLocalInertia(mass, principal);
    btMatrix3x3 r = local.getBasis();
    btMatrix3x3 diag(principal.x(), 0, 0, 0, principal.y(), 0, 0, 0, principal.z());
    btMatrix3x3 inertia = r * diag * r.transpose();
    btVector3 d = local.getOrigin() - com;
    float dd = d.dot(d);
    // Parallel axis term, d² times identity minus the outer product of d. For mass 2 at offset (0,
    // 3, 0) it adds 18 to the xx and zz entries and nothing to yy, since moving along y does not
    // change the spin about y.
    btMatrix3x3 shift(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), dd - d.y() * d.y(),
                      -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
    for (int i = 0; i < 3; ++i) inertia[i] += shift[i] * mass;
    return inertia;
}
}  // namespace

// Rebuilds the whole Bullet side of a body: collider poses, centre of mass, inertia, compound,
// then the world entry, triggers and joints. Pose and motion are carried over, so a body can be
// rebuilt while it moves.
void PhysicsWorld::RebuildBody(Rigidbody& b) {
    b.dirty_ = false;
    Vector3 originPos;
    Quaternion originRot;
    // Pose, velocities and old centre of mass are read before the removal below. BodyOriginPose
    // uses the Bullet transform only while inWorld_ is set and would otherwise fall back to
    // another source.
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
        // The offset is in world units with only the body's rotation undone, because the simulated
        // pose has no scale. A shape centre at x = 12 on an unrotated body at x = 10 gives 2,
        // whatever the body's scale.
        c->localPosition_ = tRotInv * (ct->TransformPoint(c->ShapeCenter()) - tPos);
        c->localRotation_ = (tRotInv * ct->Rotation()).normalized();
        c->childIndex_ = -1;
        // Triggers need the local pose above for UpdateTriggerObjects, but they add no volume or
        // mass and stay out of the compound.
        if (c->isTrigger_ || !c->shape_) continue;
        if (c->IsConcave() && !b.isKinematic_) {
            Debug::LogError("Physics: a triangle mesh collider on '" + c->GetGameObject()->Name() +
                            "' cannot move with a dynamic body; make it convex or the body kinematic");
            continue;
        }
        solids.push_back(c);
        // The floor keeps totalVolume above zero whenever there is a solid collider, so flat or
        // empty shapes cannot cause a division by zero when the mass is shared out.
        float v = std::max(c->Volume(), 1e-9f);
        totalVolume += v;
        weighted += ToBt(c->localPosition_) * v;
    }
    // Uniform density is assumed, so the centre is the volume-weighted mean. Volumes 1 and 3 at x
    // = 0 and x = 4 give 12 / 4 = 3. A custom centre replaces this result, and the inertia is then
    // taken about that point.
    btVector3 com = b.customCenterOfMass_ ? ToBt(b.customCenter_)
                                          : (totalVolume > 0 ? weighted / totalVolume : btVector3(0, 0, 0));
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (Collider* c : solids) {
        // Each collider carries mass in proportion to its volume: with volumes 1 and 3, a body of
        // mass 8 gives them 2 and 6.
        float m = b.mass_ * std::max(c->Volume(), 1e-9f) / totalVolume;
        tensor =
            tensor + ChildInertia(*c->shape_, m, MakeTransform(c->localPosition_, c->localRotation_), com);
    }
    btMatrix3x3 axes;
    axes.setIdentity();
    btVector3 inertia(b.mass_, b.mass_, b.mass_);  // no solid collider: a unit sphere-ish body
    if (!solids.empty()) {
        btMatrix3x3 diag = tensor;
        // Bullet stores inertia as three values along the body's own axes. The tensor is therefore
        // diagonalized, and the rotation found becomes part of the centre of mass frame.
        diag.diagonalize(axes, 1e-9f, 32);
        inertia = btVector3(diag[0][0], diag[1][1], diag[2][2]);
        // Bullet reads a zero inertia component as no rotation about that axis, so thin shapes get
        // a tiny positive value instead.
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1e-6f * b.mass_);
        if (axes.determinant() < 0) axes[0] = -axes[0];  // keep a proper rotation
    }
    btQuaternion axesRot;
    axes.getRotation(axesRot);
    b.comPosition_ = FromBt(com);
    b.comRotation_ = FromBt(axesRot).normalized();
    // The cached origin pose is checked only against the world transform, but it also depends on
    // the centre of mass frame that has just changed.
    b.originPoseCache_.valid = false;
    b.inertia_ = FromBt(inertia);
    // Bullet's body frame sits at the centre of mass along the principal axes, while the
    // components use the body origin. World pose times the inverse of this frame gives the origin;
    // origin times this frame gives the world pose.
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
    // Adding a child only grows the compound's box, so it is recomputed to drop the extent of
    // children that are gone.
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
    // Besides the pose, this refreshes the world inertia tensor. For a kinematic body it copies
    // the current world transform into the interpolation transform, which is why the world
    // transform is set first.
    body.setCenterOfMassTransform(world);
    b.info_.body = &b;
    b.info_.collider = nullptr;
    b.info_.trigger = false;
    b.info_.layers = 0;
    b.info_.collidesWith = 0;
    // The body belongs to every layer of its solid colliders and collides with whatever any of
    // them does. Solids on layers 0 and 3 give the mask 9.
    for (Collider* c : solids) {
        b.info_.layers |= c->info_.layers;
        b.info_.collidesWith |= c->info_.collidesWith;
    }
    b.ApplyFlags();
    // Velocity of the (possibly moved) centre of mass.
    Vector3 newComWorld = FromBt(world.getOrigin());
    // A point at offset r from the old centre moves at v + w x r. Spinning at (0, 0, 2) with the
    // centre shifted by (1, 0, 0) adds (0, 2, 0), so the motion of the body as a whole is
    // unchanged.
    body.setLinearVelocity(ToBt(velocity + Vector3::Cross(angular, newComWorld - oldComWorld)));
    body.setAngularVelocity(ToBt(angular));
    world_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld_ = true;
    b.ApplyFlags();  // gravity is set by addRigidBody; apply useGravity after it
    // Equal poses leave Interpolate nothing to blend across the rebuild.
    b.currentPose_ = b.previousPose_ = {originPos, originRot};

    // Each trigger gets its own object beside the compound, without contact response, so it can
    // overlap things without pushing the body. Its transform is still stale here and is set by
    // UpdateTriggerObjects below.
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
    // Searches all joints, not b.joints_, which the removal has emptied. This also finds joints
    // that could not be built earlier because this body was not in the world yet.
    for (ConfigurableJoint* j : joints_)
        if (j->GetGameObject() == b.GetGameObject() || j->ConnectedBody() == &b) Queue(*j);
}

// Places the trigger objects from the simulated body pose, not from the transforms. Nothing else
// ties them to the body, so this has to follow every change of its pose.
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
            // An info without a collider belongs to a body object, since static and trigger
            // objects name theirs. Only sleeping dynamic bodies are touched, so the idle timers of
            // awake ones are not reset.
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
    // Uses the bodies the joint was built with, because its connected body may have changed since
    // then.
    for (Rigidbody* b : {j.builtA_, j.builtB_}) {
        if (!b) continue;
        auto it = std::find(b->joints_.begin(), b->joints_.end(), &j);
        if (it != b->joints_.end()) b->joints_.erase(it);
    }
    j.builtA_ = j.builtB_ = nullptr;
}

// Starts by removing the old constraint, so every early return leaves the joint unbuilt. If a body
// is not in the world yet, RebuildBody queues the joint again once it is.
void PhysicsWorld::RebuildJoint(ConfigurableJoint& j) {
    RemoveJoint(j);
    j.dirty_ = false;
    if (!j.registered_) return;
    Rigidbody* a = j.GetComponent<Rigidbody>();
    Rigidbody* b = j.ConnectedBody();
    if (!a || !b || a == b || !a->inWorld_ || !b->inWorld_) return;

    // The frames are taken anew only when they are invalid or a body is a different one. Otherwise
    // a rebuild in mid-motion would make the current bend the new rest pose.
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
        // The secondary axis only has to differ in direction from the main one. If both point up,
        // the projection is zero, the second try with up is zero too, and forward is used.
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
            // Stores the anchor in the connected body's scaled local space: an offset of 3 at
            // scale 2 is kept as 1.5, which Vector3::Scale turns back into 3. An axis with zero
            // scale stores 0 instead of dividing.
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
        // The same world orientation as frame A, seen from B. Both frames therefore line up at
        // this moment and the joint angles start at zero.
        j.frameRotationB_ = (bInv * aRot * jointRot).normalized();
        j.framesValid_ = true;
        j.framesA_ = a;
        j.framesB_ = b;
    }
    // The stored frames are relative to the body origins, while Bullet wants them relative to the
    // centre of mass frames. Converting on every build lets the centre of mass change without
    // moving the joint.
    btTransform frameA = MakeTransform(a->comPosition_, a->comRotation_).inverse() *
                         MakeTransform(j.framePositionA_, j.frameRotationA_);
    btTransform frameB = MakeTransform(b->comPosition_, b->comRotation_).inverse() *
                         MakeTransform(j.framePositionB_, j.frameRotationB_);
    j.constraint_ =
        std::make_unique<btGeneric6DofSpring2Constraint>(*a->body_, *b->body_, frameA, frameB, RO_XYZ);
    j.builtA_ = a;
    j.builtB_ = b;
    // Both bodies list the joint, so taking either one out of the world removes the constraint.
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
    // A sleeping pair would not react to the new constraint until something else woke it.
    a->body_->activate(true);
    b->body_->activate(true);
}

// ---------------------------------------------------------------------------------------------
// Poses

btTransform PhysicsWorld::ColliderTransform(const Collider& c) const {
    // An owned collider is placed from its body's simulated pose, so the answer does not follow a
    // transform that Interpolate has moved for rendering. Solid colliders also have no object of
    // their own to ask.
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

// Tries three sources in order: the Bullet body while it is in the world, a pose stored by
// TeleportBody, and last the transform.
void PhysicsWorld::BodyOriginPose(const Rigidbody& b, Vector3& position, Quaternion& rotation) const {
    if (b.body_ && b.inWorld_) {
        const btTransform& world = b.body_->getWorldTransform();
        Rigidbody::OriginPoseCache& cache = b.originPoseCache_;
        static_assert(sizeof world == sizeof cache.world);
        // The inverse and the quaternion conversion run only when the bytes of the world transform
        // differ from the last call. A body at rest thus returns exactly the same floats each
        // time.
        if (!cache.valid || std::memcmp(&world, cache.world, sizeof world) != 0) {
            btTransform origin = world * MakeTransform(b.comPosition_, b.comRotation_).inverse();
            cache.pose = {FromBt(origin.getOrigin()), FromBt(origin.getRotation()).normalized()};
            std::memcpy(cache.world, &world, sizeof world);
            cache.valid = true;
        }
        position = cache.pose.position;
        rotation = cache.pose.rotation;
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

// A body outside the world only remembers the pose, which BodyOriginPose then hands to
// RebuildBody. For one in the world the velocities are left as they are.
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
    // Both poses are set so that Interpolate does not sweep the body across the jump, and a
    // pending kinematic target is dropped so it is not pulled back toward it.
    b.previousPose_ = b.currentPose_ = {position, rotation.normalized()};
    b.kinematicTargetSet_ = false;
    UpdateTriggerObjects(b);
}

// Copies simulated poses to the transforms and moves the triggers along. Kinematic bodies are
// written only when they had a target, which is used up here.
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
        // This comes before the sleep test, so a body that has fallen asleep ends with equal poses
        // and Interpolate holds it still at any alpha.
        if (stepped) b->previousPose_ = b->currentPose_;
        if (!body.isActive() && stepped) continue;
        // Angular speed limit, as the engine applies it.
        btVector3 w = body.getAngularVelocity();
        float limit = b->maxAngularVelocity_;
        // Scales the spin down and keeps its axis: with a limit of 7, a speed of 14 is multiplied
        // by 0.5. This runs after the solve, so the limit takes effect on the next motion.
        if (w.length2() > limit * limit) body.setAngularVelocity(w * (limit / w.length()));
        BodyOriginPose(*b, p, q);
        b->currentPose_ = {p, q};
        b->GetTransform()->SetPositionAndRotationSilently(p, q);
        UpdateTriggerObjects(*b);
    }
}

// Changes only the transforms; the Bullet body and both stored poses stay as they are. Moving from
// x = 2 to x = 4 with alpha 0.25 shows 2.5.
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

// Puts the last simulated pose back over what Interpolate wrote. Sync runs first, so bodies it
// rebuilds already have a current pose to write.
void PhysicsWorld::SyncTransforms() {
    Sync();
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || b->isKinematic_) continue;
        b->GetTransform()->SetPositionAndRotationSilently(b->currentPose_.position, b->currentPose_.rotation);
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
        // With no target the velocities stay zero, which stops a body that was moving in the last
        // step. A move of 0.5 units with dt = 1/60 gives a speed of 30.
        if (b->kinematicTargetSet_ && dt > 0) {
            // The target is given for the body origin, but Bullet moves the centre of mass, so it
            // is converted before the velocity is worked out.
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

}  // namespace hitch::platform
