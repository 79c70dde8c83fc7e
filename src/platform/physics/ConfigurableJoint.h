#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"

class btGeneric6DofSpring2Constraint;

namespace hitch::platform {

class FieldReader;

class Rigidbody;

enum class ConfigurableJointMotion { Locked, Limited, Free };

/// A one-sided limit (angular limits in degrees, the linear limit in metres).
struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;       ///< 0..1
    float contactDistance = 0;  ///< unused by this solver; kept for content
};

/// Spring that softens a limit; zero spring gives a hard limit.
struct SoftJointLimitSpring {
    float spring = 0;  ///< N/m or N·m/rad
    float damper = 0;
};

/// Drive toward the target position and velocity of one axis.
struct JointDrive {
    float positionSpring = 0;            ///< N/m or N·m/rad
    float positionDamper = 0;            ///< N·s/m or N·m·s/rad
    float maximumForce = 3.4028235e38f;  ///< N or N·m
};

/// Joint between the body of its own object and `connectedBody`, on Bullet's 6-DoF spring
/// constraint. The joint frame sits at `anchor` (local to this object) and at `connectedAnchor`
/// (local to the connected body's object), with its x along `axis` and y along `secondaryAxis`.
/// Each of the three motions and three rotations is locked, limited or free; the drives pull
/// toward `targetPosition`/`targetRotation`. The two bodies never collide with each other unless
/// `enableCollision`. Without a connected body there is no constraint at all (the body is never
/// pinned to the world); setting one couples the bodies where they stand.
/// Limits: the linear limit bounds each limited axis to ±limit; angular x runs from the low to the
/// high limit, y and z are symmetric (keep y within ±90°).
class ConfigurableJoint : public Component {
public:
    static void Read(ConfigurableJoint& component, FieldReader& reader);

    ConfigurableJoint();
    ~ConfigurableJoint() override;

    Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    Vector3 Anchor() const { return anchor_; }
    void SetAnchor(Vector3 anchor);
    Vector3 ConnectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector3 anchor);
    /// When set, the connected anchor is recomputed from `anchor` whenever the joint is built.
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    Vector3 Axis() const { return axis_; }
    void SetAxis(Vector3 axis);
    Vector3 SecondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(Vector3 axis);

    ConfigurableJointMotion XMotion() const { return motion_[0]; }
    ConfigurableJointMotion YMotion() const { return motion_[1]; }
    ConfigurableJointMotion ZMotion() const { return motion_[2]; }
    ConfigurableJointMotion AngularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion AngularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion AngularZMotion() const { return motion_[5]; }
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }
    /// Axis 0-2 linear x, y, z; 3-5 angular x, y, z.
    void SetMotion(int axis, ConfigurableJointMotion motion);

    SoftJointLimit linearLimit;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;
    SoftJointLimitSpring linearLimitSpring;
    SoftJointLimitSpring angularXLimitSpring;
    SoftJointLimitSpring angularYZLimitSpring;
    JointDrive xDrive, yDrive, zDrive;
    JointDrive angularXDrive, angularYZDrive;
    Vector3 targetPosition;             ///< metres, joint frame
    Quaternion targetRotation;          ///< joint frame
    Vector3 targetVelocity;             ///< m/s, joint frame
    Vector3 targetAngularVelocity;      ///< rad/s, joint frame
    float breakForce = 3.4028235e38f;   ///< N; the joint is destroyed when exceeded
    float breakTorque = 3.4028235e38f;  ///< N·m
    bool enableCollision = false;

    /// Limits, drives or targets changed through the public fields: apply them.
    void ApplySettings();
    /// Whether a constraint currently couples the two bodies.
    bool IsConnected() const { return constraint_ != nullptr; }
    /// World positions of the two anchors (equal when the joint holds).
    Vector3 WorldAnchor() const;
    Vector3 WorldConnectedAnchor() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void MarkDirty();

    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = false;
    Vector3 axis_ = Vector3::right();
    Vector3 secondaryAxis_ = Vector3::up();
    ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};

    // Owned by PhysicsWorld.
    bool registered_ = false;
    bool dirty_ = true;
    bool queued_ = false;
    int registryIndex_ = -1;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    Rigidbody* builtA_ = nullptr;
    Rigidbody* builtB_ = nullptr;
    // Joint frames in the bodies' origin spaces, fixed when the bodies were coupled.
    bool framesValid_ = false;
    Rigidbody* framesA_ = nullptr;
    Rigidbody* framesB_ = nullptr;
    Vector3 framePositionA_, framePositionB_;
    Quaternion frameRotationA_, frameRotationB_;
};

}  // namespace hitch::platform
