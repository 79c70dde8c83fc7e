/*
 * Keeps a joint's settings and writes them onto a Bullet six-axis constraint held for
 * PhysicsWorld. Changing an anchor, an axis or the connected body discards the stored joint frames
 * and, for a registered joint, queues it with the world. Motions, limits, drives and targets need
 * no new frames: ApplySettings puts them on the existing constraint. The public fields are plain
 * data, so after editing them on a coupled joint, call ApplySettings. Indices 0-2 are linear x, y,
 * z and 3-5 angular x, y, z throughout.
 */
#include "platform/physics/ConfigurableJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hitch::platform {

namespace {
// Hard stops: correct nearly all of a limit's error each step, so a loaded hitch stays put.
constexpr float kStopErp = 0.95f;
constexpr int kSolverIterations = 30;
}  // namespace

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(*this);
}

void ConfigurableJoint::MarkDirty() {
    framesValid_ = false;  // re-taken where the bodies stand at the next build
    // An unregistered joint has nothing to queue; the cleared flag alone records that its frames
    // are out of date.
    if (registered_) PhysicsWorld::Get().Queue(*this);
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    framesValid_ = false;
    if (registered_) {
        PhysicsWorld& w = PhysicsWorld::Get();
        w.Queue(*this);
        w.Sync();  // couple (or let go) at once, where the bodies stand now
    }
}

void ConfigurableJoint::SetAnchor(Vector3 anchor) {
    anchor_ = anchor;
    MarkDirty();
}

void ConfigurableJoint::SetConnectedAnchor(Vector3 anchor) {
    connectedAnchor_ = anchor;
    MarkDirty();
}

void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigureConnectedAnchor_ = automatic;
    MarkDirty();
}

void ConfigurableJoint::SetAxis(Vector3 axis) {
    axis_ = axis;
    MarkDirty();
}

void ConfigurableJoint::SetSecondaryAxis(Vector3 axis) {
    secondaryAxis_ = axis;
    MarkDirty();
}

void ConfigurableJoint::SetMotion(int axis, ConfigurableJointMotion motion) {
    if (axis < 0 || axis > 5) return;
    motion_[axis] = motion;
    // Before a constraint exists the motion is just stored.
    if (constraint_) ApplySettings();
}

void ConfigurableJoint::ApplySettings() {
    if (!constraint_) return;
    btGeneric6DofSpring2Constraint& c = *constraint_;
    const float deg = 3.14159265f / 180.0f;
    for (int i = 0; i < 6; ++i) {
        // Locked keeps both at 0, which allows no travel on the axis.
        float lo = 0, hi = 0;
        switch (motion_[i]) {
            case ConfigurableJointMotion::Locked:
                break;
            case ConfigurableJointMotion::Free:
                lo = 1, hi = -1;
                break;  // lower above upper: free
            case ConfigurableJointMotion::Limited:
                if (i < 3) {
                    lo = -linearLimit.limit, hi = linearLimit.limit;
                } else if (i == 3) {
                    // Bullet takes radians: a range of -30 to 45 degrees becomes about -0.524 to
                    // 0.785.
                    lo = lowAngularXLimit.limit * deg, hi = highAngularXLimit.limit * deg;
                    // Reversed limits must be swapped, since a lower limit above the upper one
                    // would free the axis.
                    if (lo > hi) std::swap(lo, hi);
                } else {
                    float l = (i == 4 ? angularYLimit.limit : angularZLimit.limit) * deg;
                    lo = -std::fabs(l), hi = std::fabs(l);
                }
                break;
        }
        c.setLimit(i, lo, hi);
        // Written on each pass so that an axis whose limit was soft before returns to a hard stop.
        c.setParam(BT_CONSTRAINT_STOP_ERP, kStopErp, i);
        c.setParam(BT_CONSTRAINT_STOP_CFM, 0, i);
        const SoftJointLimitSpring& soft =
            i < 3 ? linearLimitSpring : (i == 3 ? angularXLimitSpring : angularYZLimitSpring);
        float bounce = i < 3 ? linearLimit.bounciness
                             : (i == 3 ? lowAngularXLimit.bounciness
                                       : (i == 4 ? angularYLimit.bounciness : angularZLimit.bounciness));
        c.setBounce(i, std::clamp(bounce, 0.0f, 1.0f));
        if (motion_[i] == ConfigurableJointMotion::Limited && soft.spring > 0) {
            // A soft limit: the stop behaves like a spring-damper (ERP/CFM of a spring at this step).
            float h = Time::FixedDeltaTime();
            float k = soft.spring, d = soft.damper;
            // With h = 0.02, spring 1000 and damper 100, h * k is 20, so ERP is 20/120 = 0.167 and
            // CFM 1/120 = 0.0083. The step length is baked in, so a new fixed step needs another
            // ApplySettings.
            c.setParam(BT_CONSTRAINT_STOP_ERP, h * k / (h * k + d + 1e-6f), i);
            c.setParam(BT_CONSTRAINT_STOP_CFM, 1.0f / (h * k + d + 1e-6f), i);
        }
        const JointDrive& drive = i < 3 ? (i == 0 ? xDrive : (i == 1 ? yDrive : zDrive))
                                        : (i == 3 ? angularXDrive : angularYZDrive);
        bool spring = drive.positionSpring > 0 || drive.positionDamper > 0;
        c.enableSpring(i, spring);
        if (spring) {
            c.setStiffness(i, drive.positionSpring);
            c.setDamping(i, drive.positionDamper);
        }
        float velocity = i < 3 ? targetVelocity[i] : targetAngularVelocity[i - 3];
        // The motor runs for a non-zero target velocity only; at zero, the spring and damper above
        // are the whole drive.
        bool motor = velocity != 0 && drive.maximumForce > 0;
        c.enableMotor(i, motor);
        if (motor) {
            c.setTargetVelocity(i, velocity);
            c.setMaxMotorForce(i, std::min(drive.maximumForce, 1e30f));
        }
    }
    // Spring rest points: the target position, and the target rotation as x/y/z angles.
    btVector3 euler;
    btQuaternion q = ToBt(targetRotation.normalized());
    // Bullet returns yaw (z), pitch (y) and roll (x) in that order, so the arguments run backwards
    // to leave x, y, z in euler[0..2].
    btMatrix3x3(q).getEulerZYX(euler[2], euler[1], euler[0]);
    for (int i = 0; i < 3; ++i) {
        c.setEquilibriumPoint(i, targetPosition[i]);
        c.setEquilibriumPoint(i + 3, euler[i]);
    }
    c.setOverrideNumSolverIterations(kSolverIterations);
    float dt = Time::FixedDeltaTime();
    // Bullet compares impulses, not forces: 5000 N at a 0.02 s step gives a threshold of 100 N·s.
    // A force of 1e30 or more, such as the default, means unbreakable.
    c.setBreakingImpulseThreshold(breakForce >= 1e30f ? SIMD_INFINITY : breakForce * dt);
}

Vector3 ConfigurableJoint::WorldAnchor() const {
    Rigidbody* a = GetComponent<Rigidbody>();
    if (!a) return GetTransform()->TransformPoint(anchor_);
    // Uses the body's pose rather than the transform's. Scale is applied before rotation: an
    // anchor 2 units along z at scale 1.5 lies 3 m along the body's z axis.
    return a->Position() + a->Rotation() * Vector3::Scale(anchor_, GetTransform()->LossyScale());
}

Vector3 ConfigurableJoint::WorldConnectedAnchor() const {
    Rigidbody* b = ConnectedBody();
    // With nothing connected both anchors coincide, so the gap between them reads as zero.
    if (!b) return WorldAnchor();
    return b->Position() + b->Rotation() * Vector3::Scale(connectedAnchor_, b->GetTransform()->LossyScale());
}

void ConfigurableJoint::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}

void ConfigurableJoint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(*this);
}

void ConfigurableJoint::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(*this);
}

}  // namespace hitch::platform
