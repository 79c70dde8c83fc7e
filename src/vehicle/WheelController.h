#pragma once
#include <functional>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "vehicle/Suspension.h"
#include "vehicle/Wheel.h"

namespace hitch::platform {
class FieldReader;
class Rigidbody;
class Transform;
}  // namespace hitch::platform

namespace hitch {

/// A raycast wheel on its own object under the vehicle body. Every physics step it finds the
/// ground inside the wheel's circle with a fan of rays that each span one diameter, turns how
/// far the ground reaches into the circle into a spring length, and pushes the body along the
/// averaged ground normal at the mount point. Friction, drive and visuals read its results.
class WheelController : public platform::Component {
public:
    static void Read(WheelController& component, platform::FieldReader& reader);

    /// Replaces applying the suspension force to the body: (apply point, force).
    using ForceApplyOverride = std::function<void(platform::Vector3, platform::Vector3)>;

    platform::Transform* CacheTransform() const { return cacheTransform; }
    platform::Rigidbody* ParentRigidbody() const { return parentRigidbody.Get(); }
    const hitch::Wheel& Wheel() const { return wheel; }
    hitch::Wheel& Wheel() { return wheel; }
    const hitch::Suspension& Suspension() const { return suspension; }
    hitch::Suspension& Suspension() { return suspension; }
    int WheelRayTargetLayerMask() const { return wheel.RaycastLayerMask(); }
    void SetWheelRayTargetLayerMask(int mask) { wheel.SetRaycastLayerMask(mask); }
    platform::Vector3 CurrentSuspensionForce() const { return currentSuspensionForce; }
    float SuspensionForcePercent() const { return suspensionForcePercent; }
    platform::Vector3 WheelPosition() const { return wheelPosition; }
    bool IsGrounded() const { return isGrounded; }
    bool IsBottomOut() const { return suspension.springBottomOut; }
    const ForceApplyOverride& SuspensionForceApplyOverride() const { return suspensionForceApplyOverride; }
    void SetSuspensionForceApplyOverride(ForceApplyOverride hook) {
        suspensionForceApplyOverride = std::move(hook);
    }
    platform::Vector3 RootPosition() const { return rootPosition; }
    platform::Vector3 GroundPoint() const { return groundPoint; }
    platform::Vector3 GroundNormal() const { return groundNormal; }
    /// The ray batch of the last step (the cast ones first, the rest empty).
    std::span<const platform::RaycastCommand> RaycastCommands() const { return raycastCommands; }

    /// Number of rays cast: a third of the batch, rounded up (at least one).
    static int CastRayCount(int raycastCount);
    /// Point of the wheel's circle on its lower half at the same forward offset as `point`.
    static platform::Vector3 BottomPoint(platform::Vector3 point, platform::Vector3 wheelPosition,
                                         platform::Vector3 wheelForward, platform::Vector3 wheelUp,
                                         float radius);
    struct GroundAverage {
        bool grounded = false;
        platform::Vector3 point;
        platform::Vector3 normal;
    };
    /// Weighted average of the accepted hits. A hit counts when its surface faces the wheel's
    /// up, or, facing away, only in the far half of its ray; nearer hits weigh more.
    static GroundAverage AverageHits(std::span<const platform::RaycastHit> hits, platform::Vector3 wheelUp,
                                     float radius);

    /// Creation: buffers, fully extended spring, mount offset. Also run by the registry after
    /// the fields are read (the object's transform is placed by then).
    void Awake() override;
    void FixedUpdate() override;
    /// Re-takes the mount offset and up offset against the body (after the template is built).
    void Initialize();
    /// The whole step with an explicit Δt (FixedUpdate calls it with the fixed step).
    void Step(float deltaTime);

    platform::Ref<platform::Rigidbody> parentRigidbody;
    hitch::Wheel wheel;
    hitch::Suspension suspension;

private:
    void ComputeAxes(platform::Quaternion bodyRotation);
    void TakeFanTurns(int castRayCount);

    /// Sine and cosine of half of one fan ray's turn about the axle.
    struct FanTurn {
        float sin, cos;
    };

    platform::Transform* cacheTransform = nullptr;
    platform::Vector3 currentSuspensionForce;
    float suspensionForcePercent = 1;
    platform::Vector3 wheelPosition;
    bool isGrounded = false;
    ForceApplyOverride suspensionForceApplyOverride;
    platform::Vector3 rootPosition;
    platform::Vector3 groundPoint;
    platform::Vector3 groundNormal;
    platform::Quaternion upRotationOffset;
    platform::Vector3 wheelForward, wheelUp, wheelRight;
    platform::Vector3 offsetToParentRigidbody;
    std::vector<platform::RaycastCommand> raycastCommands;
    std::vector<platform::RaycastHit> raycastHits;
    std::vector<FanTurn> fanTurns;
    bool initialized = false;
};

}  // namespace hitch
