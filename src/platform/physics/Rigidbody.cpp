/*
 * Keeps a game object's physics settings and motion in plain fields and passes them to a Bullet
 * body while one is in the world. Enabling registers with PhysicsWorld; disabling or destroying
 * unregisters. Changes of mass, centre of mass or kinematic state are queued with the world, while
 * gravity, constraints and collision detection go straight to Bullet through ApplyFlags.
 * Continuous forces and torques add up in pending fields, whereas impulses and velocity changes
 * act at once. Getters read the live body if there is one and fall back to the stored values.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace hitch::platform {

namespace {
// Having a Bullet body is not enough: until it is also in the world, callers work from the stored
// fields.
bool Live(const std::unique_ptr<btRigidBody>& body, bool inWorld) {
    return body && inWorld;
}
}  // namespace

Rigidbody::Rigidbody() {
    wantsTransformChanged = true;
    info_.serial = physics_detail::NextSerial();
    info_.body = this;
}

Rigidbody::~Rigidbody() {
    // Current() can be null, so a body that outlives the world skips this. OnDestroy makes the
    // same two calls, so both must tolerate being repeated.
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->Forget(*this);
        w->Unregister(*this);
    }
}

void Rigidbody::MarkDirty() {
    // Before registration a setter only changes its field; there is nothing to queue yet.
    if (registered_) PhysicsWorld::Get().Queue(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(*this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->Forget(*this);
        w->Unregister(*this);
    }
}

void Rigidbody::OnTransformChanged() {
    if (!registered_) return;
    Transform* t = GetTransform();
    // The transform already holds this pose, hence false: it is not written back.
    Teleport(t->Position(), t->Rotation(), false);
}

// Copies the settings onto the Bullet body. It can run again at any time, because each branch
// undoes what the other one set.
void Rigidbody::ApplyFlags() {
    if (!body_) return;
    btRigidBody& b = *body_;
    // Read before setMassProps and written back after it, so changes that call makes to the
    // collision flags do not survive.
    int flags = b.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (isKinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setMassProps(mass_, ToBt(inertia_));
        // Bullet's plain setActivationState will not leave DISABLE_DEACTIVATION, so the change has
        // to be forced. Other states are left alone, which keeps a sleeping body asleep.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
    }
    b.setCollisionFlags(flags);
    // setMassProps changes only the local inertia; the world-space tensor, which AddTorque reads,
    // must be recomputed.
    b.updateInertiaTensor();
    info_.dynamic = !isKinematic_;
    if (useGravity_ && !isKinematic_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(ToBt(Physics::Gravity()));
    } else {
        // Without this flag Bullet would put the world's gravity back when the body is added to
        // the world.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    // A factor of 0 blocks an axis and 1 leaves it free: constraints of 4 (kFreezePositionY) give
    // linear (1, 0, 1) and angular (1, 1, 1).
    btVector3 linear(constraints_ & kFreezePositionX ? 0 : 1, constraints_ & kFreezePositionY ? 0 : 1,
                     constraints_ & kFreezePositionZ ? 0 : 1);
    btVector3 angular(constraints_ & kFreezeRotationX ? 0 : 1, constraints_ & kFreezeRotationY ? 0 : 1,
                      constraints_ & kFreezeRotationZ ? 0 : 1);
    b.setLinearFactor(linear);
    b.setAngularFactor(angular);
    b.setSleepingThresholds(0.08f, 0.1f);
    b.setFriction(0.6f);
    b.setRestitution(0);
    // Continuous collision: sweep once a step moves the body by more than part of its thinnest side.
    btVector3 mn, mx;
    if (compound_ && compound_->getNumChildShapes() > 0) {
        compound_->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 half = (mx - mn) * 0.5f;
        // Bounds of 2 by 1 by 0.2 give a thinnest half side of 0.1, so the sweep starts at 0.05 in
        // the continuous modes and at 0.1 otherwise, with a sphere of radius 0.095. The floor
        // keeps the threshold above zero, which would turn Bullet's sweep off.
        float thinnest = std::max(half[half.minAxis()], 0.01f);
        bool ccd = !isKinematic_ && collisionDetection_ != CollisionDetectionMode::Discrete;
        // Discrete bodies still get a coarse sweep: a fast body must never tunnel through a wall.
        b.setCcdMotionThreshold(ccd ? thinnest * 0.5f : thinnest);
        // The inner sphere: stopping it at a wall leaves the body's face about at the wall.
        b.setCcdSweptSphereRadius(thinnest * 0.95f);
    }
}

void Rigidbody::SetMass(float mass) {
    // The lower bound also keeps the division by mass_ in AddForce finite.
    mass_ = std::max(mass, 1e-7f);
    MarkDirty();  // the inertia is spread by the new mass
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (Live(body_, inWorld_)) {
        ApplyFlags();
        // A sleeping body is not integrated, so it would ignore the new gravity until something
        // woke it.
        body_->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    MarkDirty();  // moves between Bullet's static-like and dynamic sets
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation interpolation) {
    interpolation_ = interpolation;
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetection_ = mode;
    if (Live(body_, inWorld_)) ApplyFlags();
}

void Rigidbody::SetConstraints(int constraints) {
    constraints_ = constraints;
    if (Live(body_, inWorld_)) ApplyFlags();
}

void Rigidbody::SetMaxAngularVelocity(float limit) {
    maxAngularVelocity_ = std::max(limit, 0.0f);
}

Vector3 Rigidbody::CenterOfMass() const {
    // Queued changes may still be waiting, so the world is synced before comPosition_ is read.
    if (registered_) PhysicsWorld::Get().Sync();
    if (customCenterOfMass_) return customCenter_;
    return comPosition_;
}

void Rigidbody::SetCenterOfMass(Vector3 localCenter) {
    customCenterOfMass_ = true;
    customCenter_ = localCenter;
    MarkDirty();
    if (registered_) PhysicsWorld::Get().Sync();
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    MarkDirty();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (Live(body_, inWorld_)) return FromBt(body_->getCenterOfMassPosition());
    // With the origin at (5, 0, 0), a half turn about Y and a local centre of (1, 0, 0), the
    // result is (4, 0, 0).
    Pose p = OriginPose();
    return p.position + p.rotation * CenterOfMassOrCached();
}

// Same choice as CenterOfMass but without the Sync, so the automatic centre may lag behind a
// queued change.
Vector3 Rigidbody::CenterOfMassOrCached() const {
    return customCenterOfMass_ ? customCenter_ : comPosition_;
}

Vector3 Rigidbody::InertiaTensor() const {
    if (registered_) PhysicsWorld::Get().Sync();
    return inertia_;
}

Vector3 Rigidbody::Velocity() const {
    if (Live(body_, inWorld_)) return FromBt(body_->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    // Stored first, so the value is kept even when there is no live body to take it.
    velocity_ = velocity;
    if (Live(body_, inWorld_) && !isKinematic_) {
        body_->setLinearVelocity(ToBt(velocity));
        body_->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (Live(body_, inWorld_)) return FromBt(body_->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    angularVelocity_ = angularVelocity;
    if (Live(body_, inWorld_) && !isKinematic_) {
        body_->setAngularVelocity(ToBt(angularVelocity));
        body_->activate(true);
    }
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Moving at (1, 0, 0) and spinning at (0, 0, 2), a point 3 m along x from the centre has
    // velocity (1, 6, 0).
    return Velocity() + Vector3::Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(GetTransform()->TransformPoint(localPoint));
}

// Prefers the registered body's pose, then the pose saved by Teleport, and last the transform.
Rigidbody::Pose Rigidbody::OriginPose() const {
    Pose p;
    if (PhysicsWorld* w = PhysicsWorld::Current(); w && registered_) {
        w->BodyOriginPose(*this, p.position, p.rotation);
        return p;
    }
    if (poseValid_) return pose_;
    return {GetTransform()->Position(), GetTransform()->Rotation()};
}

Vector3 Rigidbody::Position() const {
    return OriginPose().position;
}
Quaternion Rigidbody::Rotation() const {
    return OriginPose().rotation;
}

void Rigidbody::Teleport(Vector3 position, Quaternion rotation, bool writeTransform) {
    if (registered_) {
        PhysicsWorld& w = PhysicsWorld::Get();
        w.TeleportBody(*this, position, rotation);
    } else {
        pose_ = {position, rotation.normalized()};
        poseValid_ = true;
    }
    // Written silently, since a notification would come back through OnTransformChanged and
    // teleport again.
    if (writeTransform) GetTransform()->SetPositionAndRotationSilently(position, rotation.normalized());
}

void Rigidbody::SetPosition(Vector3 position) {
    Teleport(position, Rotation(), true);
}
void Rigidbody::SetRotation(Quaternion rotation) {
    Teleport(Position(), rotation, true);
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!isKinematic_) {
        SetPosition(position);
        return;
    }
    // Starting from a target already set lets MovePosition and MoveRotation combine: the second
    // call keeps the half the first one chose.
    Pose current = kinematicTargetSet_ ? kinematicTarget_ : OriginPose();
    kinematicTarget_ = {position, current.rotation};
    kinematicTargetSet_ = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!isKinematic_) {
        SetRotation(rotation);
        return;
    }
    Pose current = kinematicTargetSet_ ? kinematicTarget_ : OriginPose();
    kinematicTarget_ = {current.position, rotation.normalized()};
    kinematicTargetSet_ = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    // For a mass of 2 and an input of 10, Force adds 10 to the pending force and Acceleration 20,
    // while Impulse adds 5 to the velocity and VelocityChange 10.
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force * mass_;
            break;
        case ForceMode::Impulse:
            SetVelocity(Velocity() + force / mass_);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(Velocity() + force);
            break;
    }
    WakeUp();
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(Rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    if (isKinematic_) return;
    AddForce(force, mode);
    // The lever arm runs from the centre of mass: a force of (0, 10, 0) applied 2 m along x gives
    // a torque of (0, 0, 20).
    AddTorque(Vector3::Cross(worldPosition - WorldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_) return;
    if (mode == ForceMode::Force) {
        pendingTorque_ += torque;
    } else if (mode == ForceMode::VelocityChange) {
        SetAngularVelocity(AngularVelocity() + torque);
    } else if (registered_) {
        // Impulse and Acceleration need the body's inertia, so pending changes are synced first;
        // with no live body these modes add nothing.
        PhysicsWorld::Get().Sync();
        if (Live(body_, inWorld_)) {
            const btMatrix3x3& invInertia = body_->getInvInertiaTensorWorld();
            if (mode == ForceMode::Impulse)
                SetAngularVelocity(AngularVelocity() + FromBt(invInertia * ToBt(torque)));
            else  // Acceleration: the torque that gives this angular acceleration
                pendingTorque_ += FromBt(invInertia.inverse() * ToBt(torque));
        }
    }
    WakeUp();
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(Rotation() * localTorque, mode);
}

bool Rigidbody::IsSleeping() const {
    if (Live(body_, inWorld_)) return body_->getActivationState() == ISLAND_SLEEPING;
    return false;
}

void Rigidbody::Sleep() {
    velocity_ = angularVelocity_ = Vector3::zero();
    // Forces left pending would otherwise set the body moving again.
    pendingForce_ = pendingTorque_ = Vector3::zero();
    if (!Live(body_, inWorld_)) {
        // Remembers the request for a registered body that is not in the world yet; WakeUp cancels
        // it.
        wantsSleep_ = registered_;
        return;
    }
    if (isKinematic_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    wantsSleep_ = false;
    if (Live(body_, inWorld_) && !isKinematic_) body_->activate(true);
}

}  // namespace hitch::platform
