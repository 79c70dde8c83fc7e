/*
 * Links a collider component to the physics world. Enabling registers it, and later changes to
 * shape, trigger state or pose are mostly marked and queued, to be applied when the world syncs.
 * Queries on a registered collider therefore call Sync before they read the body, shape or pose. A
 * collider either belongs to a body's compound or has a collision object of its own, and transform
 * changes are handled differently for the two.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hitch::platform {

// The first serial is 1, since the counter is raised before it is returned.
uint32_t physics_detail::NextSerial() {
    static uint32_t next = 0;
    return ++next;
}

Collider::Collider() {
    wantsTransformChanged = true;
    info_.serial = physics_detail::NextSerial();
    // The info block points back at this object, so a collider must stay at its address.
    info_.collider = this;
}

Collider::~Collider() {
    // A null world skips the cleanup, so a collider can outlive the physics world.
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->Forget(*this);
        w->Unregister(*this);
    }
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Recorded even while unregistered; only a registered collider is queued.
    ownerDirty_ = true;
    if (registered_) {
        PhysicsWorld& w = PhysicsWorld::Get();
        // The shape moves between the body's compound and an object of its own.
        if (body_) w.Queue(*body_);
        w.Queue(*this);
    }
}

// The returned reference belongs to the assigned or the default material, so callers should not
// hold on to it across a material change.
const PhysicMaterial& Collider::EffectiveMaterial() const {
    return material_ ? *material_ : PhysicMaterial::Default();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // A pending change may give the collider another owner, so body_ is only current after a sync.
    if (registered_) PhysicsWorld::Get().Sync();
    return body_;
}

// Several changes before a sync share this flag, so the setters can be called in any order.
void Collider::MarkShapeDirty() {
    shapeDirty_ = true;
    if (registered_) PhysicsWorld::Get().Queue(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->Forget(*this);
        w->Unregister(*this);
    }
}

void Collider::OnTransformChanged() {
    if (!registered_) return;
    PhysicsWorld& w = PhysicsWorld::Get();
    Transform* t = GetTransform();
    Vector3 scale = t->LossyScale();
    // Scale is built into the shape, so a change needs a rebuild and not just a new pose. The
    // squared limit corresponds to a difference of 1e-5.
    if ((scale - builtScale_).sqrMagnitude() > 1e-10f) {
        MarkShapeDirty();
        return;
    }
    if (shapeDirty_ || ownerDirty_) return;  // rebuilt at the next sync anyway
    if (body_) {
        // Moving with the body changes nothing; moving against it changes the compound.
        Transform* bt = body_->GetTransform();
        // Undoing the body's rotation expresses the collider's pose in body space, where it can be
        // compared with the pose stored in the compound.
        Quaternion inv = Quaternion::Inverse(bt->Rotation());
        Vector3 p = inv * (t->TransformPoint(ShapeCenter()) - bt->Position());
        Quaternion q = inv * t->Rotation();
        if ((p - localPosition_).sqrMagnitude() > 1e-10f || Quaternion::Angle(q, localRotation_) > 1e-3f)
            w.Queue(*body_);
        return;
    }
    if (object_ && objectInWorld_) {
        // A collider with its own object is moved at once, without waiting for a sync. Its
        // bounding box must follow, or the broad phase would go on looking for it at the old
        // place.
        object_->setWorldTransform(MakeTransform(t->TransformPoint(ShapeCenter()), t->Rotation()));
        w.Dynamics().updateSingleAabb(object_.get());
        // A static collider moved into sleeping bodies must wake them, or it would pass through.
        btVector3 mn, mx;
        object_->getCollisionShape()->getAabb(object_->getWorldTransform(), mn, mx);
        w.WakeBodiesIn(FromBt(mn), FromBt(mx));
    }
}

// The box is axis-aligned in world space, so it grows when a long shape is turned. An unregistered
// collider, or one without a shape after the sync, gives default bounds.
Bounds Collider::GetBounds() const {
    if (!registered_) return Bounds();
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    if (!shape_) return Bounds();
    btVector3 mn, mx;
    shape_->getAabb(w.ColliderTransform(*this), mn, mx);
    Bounds b;
    b.SetMinMax(FromBt(mn), FromBt(mx));
    return b;
}

// The fallback for shapes without an override treats each point as its own closest point.
Vector3 Collider::ClosestPointInShape(Vector3 local) const {
    return local;
}

float Collider::Volume() const {
    return 0;
}

// Moves the point into the shape's frame, asks the shape, and moves the answer back. The frame
// holds only position and rotation because scale is already in the shape's dimensions.
Vector3 Collider::ClosestPoint(Vector3 position) const {
    btTransform frame;
    if (registered_) {
        PhysicsWorld& w = PhysicsWorld::Get();
        w.Sync();
        frame = w.ColliderTransform(*this);
    } else {
        const Transform* t = GetTransform();
        // Without registration there is no world pose to ask for, so the frame comes straight from
        // the transform.
        frame = MakeTransform(t->TransformPoint(ShapeCenter()), t->Rotation());
    }
    Vector3 local = FromBt(frame.invXform(ToBt(position)));
    return FromBt(frame * ToBt(ClosestPointInShape(local)));
}

// Tests the ray against this collider alone. The hit argument is written only on success and keeps
// its old contents when false is returned.
bool Collider::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const {
    if (!registered_) return false;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    Vector3 dir = direction.normalized();
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (!shape_ || dir == Vector3::zero() || !(maxDistance > 0)) return false;
    // An infinite distance would make the end point infinite, so the ray is cut at 1e5.
    float length = std::min(maxDistance, 1e5f);
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        Closest(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {
            // Keeps a triangle's own normal instead of turning it toward the ray origin when a
            // back face is hit.
            m_flags = btTriangleRaycastCallback::kF_KeepUnflippedNormal;
        }
        int triangle = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool worldNormal) override {
            // Shapes that supply no triangle information report -1. The index is noted beside the
            // base class's record of the closest hit, so both describe the same result.
            triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, worldNormal);
        }
    };
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    Closest cb(from, to);
    btCollisionObject probe;  // stands in for the owner object; only the shape and pose matter
    btTransform frame = w.ColliderTransform(*this);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &probe, shape_.get(), frame,
                                    cb);
    if (!cb.hasHit()) return false;
    hit.collider = const_cast<Collider*>(this);
    // The hit fraction runs from 0 to 1 along the shortened ray: 0.25 of a length of 40 gives 10.
    // It must be scaled by length, not by maxDistance.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    // A near-zero normal is passed on as it is, because normalising it would divide by almost
    // nothing.
    hit.normal =
        FromBt(cb.m_hitNormalWorld.fuzzyZero() ? cb.m_hitNormalWorld : cb.m_hitNormalWorld.normalized());
    hit.triangleIndex = cb.triangle;
    return true;
}

}  // namespace hitch::platform
