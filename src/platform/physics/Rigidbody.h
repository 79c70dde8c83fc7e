#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;
struct btDefaultMotionState;

namespace hitch::platform {

class FieldReader;

class ConfigurableJoint;

enum class ForceMode {
    Force,           ///< N, continuous: accumulated and applied over the next step
    Acceleration,    ///< m/s², continuous, ignores mass
    Impulse,         ///< N·s, applied at once
    VelocityChange,  ///< m/s, applied at once, ignores mass
};

enum class RigidbodyInterpolation { None, Interpolate };

/// Discrete suits slow bodies; the continuous modes sweep a body that moves more than a fraction
/// of its size in one step, so it cannot pass through thin walls.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

/// Freezes of motion along or about world axes.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// A simulated body. Its position is the object's origin (not the centre of mass); velocities are
/// those of the centre of mass, and GetPointVelocity gives the velocity of any world point.
/// Code that moves the transform teleports the body at once; the simulation writes the pose back
/// after every step, and with interpolation the rendered transform is blended between the last
/// two steps (Position/Rotation always give the simulated pose). Forces, velocity and pose writes
/// wake a sleeping body. Mass is spread over the solid colliders by volume to find the automatic
/// centre of mass and inertia; SetCenterOfMass overrides the centre (inertia follows it).
class Rigidbody : public Component {
public:
    static void Read(Rigidbody& component, FieldReader& reader);

    Rigidbody();
    ~Rigidbody() override;
    /// A body has no enabled switch: it simulates while its object is active.
    bool CanBeDisabled() const override { return false; }

    float Mass() const { return mass_; }
    void SetMass(float mass);  ///< kg, clamped to at least 1e-7
    float Drag() const { return drag_; }
    void SetDrag(float drag);  ///< 1/s, linear velocity damping
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);  ///< 1/s
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyInterpolation Interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation interpolation);
    CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    int Constraints() const { return constraints_; }
    void SetConstraints(int constraints);
    /// Angular speed limit, rad/s.
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float limit);

    /// Centre of mass in the object's local space (metres, scaled like the colliders).
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(Vector3 localCenter);
    /// Back to the centre computed from the colliders.
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;
    /// Principal moments of inertia, kg·m².
    Vector3 InertiaTensor() const;

    Vector3 Velocity() const;  ///< m/s, of the centre of mass
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;  ///< rad/s, world axes
    void SetAngularVelocity(Vector3 angularVelocity);
    /// Velocity of a world point moving with the body, m/s.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    /// Velocity of a point given in the object's local space.
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    /// The object's origin and rotation as simulated.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    /// Moves a kinematic body to the pose by the next step, pushing what lies in the way (a
    /// dynamic body is teleported).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    /// Force at a world point: also turns the body about its centre of mass.
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);  ///< N·m, world axes
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    /// Stops the body (velocities to zero) and puts it to sleep until something touches or moves it.
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;

private:
    friend class PhysicsWorld;
    friend class ConfigurableJoint;
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    /// Pushes a pose write to the simulation and the rendered transform.
    void Teleport(Vector3 position, Quaternion rotation, bool writeTransform);
    Pose OriginPose() const;
    Vector3 CenterOfMassOrCached() const;
    void ApplyFlags();
    void MarkDirty();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    int constraints_ = kFreezeNone;
    float maxAngularVelocity_ = 50.0f;
    bool customCenterOfMass_ = false;
    Vector3 customCenter_;

    // Simulation state, owned by PhysicsWorld.
    bool registered_ = false;
    bool dirty_ = true;
    bool queued_ = false;
    bool inWorld_ = false;
    int registryIndex_ = -1;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> colliders_;  ///< solid and trigger colliders attached to this body
    Vector3 comPosition_;               ///< body frame relative to the origin (body axes)
    Quaternion comRotation_;            ///< principal axes relative to the origin
    Vector3 inertia_ = Vector3::one();
    Vector3 pendingForce_, pendingTorque_;
    Vector3 velocity_, angularVelocity_;  ///< kept while not in the world
    Pose pose_;                           ///< kept while not in the world
    bool poseValid_ = false;
    Pose previousPose_, currentPose_;  ///< for interpolation
    /// The origin pose last worked out of the simulated body, and the body's world transform it
    /// came from (a rebuild, which moves the centre of mass, drops it): the wheels and their forces
    /// ask for it many times a step, and the quaternion conversion is the costly part.
    struct OriginPoseCache {
        float world[16];  ///< the btTransform's bytes
        Pose pose;
        bool valid = false;
    };
    mutable OriginPoseCache originPoseCache_;
    bool wantsSleep_ = false;
    bool kinematicTargetSet_ = false;
    Pose kinematicTarget_;
    physics_detail::ObjectInfo info_;
    std::vector<ConfigurableJoint*> joints_;  ///< joints that use this body (either side)
};

}  // namespace hitch::platform
