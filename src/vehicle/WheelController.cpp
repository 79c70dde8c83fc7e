/*
 * Carries a raycast wheel through a physics step: place it under its mount by the last spring
 * length, cast the fan, average the accepted hits, turn the overlap into a spring length and
 * force, and push the body at the mount. Initialize prepares the buffers, fan, spring and mount
 * offset; Step runs it first if that has not happened. The ground helpers are static and keep no
 * state.
 */
#include "vehicle/WheelController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

namespace hitch {

using platform::Quaternion;
using platform::RaycastHit;
using platform::Vector3;

int WheelController::CastRayCount(int raycastCount) {
    // Adding 2 before the integer division rounds up: 25 gives 27 / 3 = 9 rays, 24 gives 8, and 0
    // still gives one.
    return std::max(1, (raycastCount + 2) / 3);
}

Vector3 WheelController::BottomPoint(Vector3 point, Vector3 wheelPosition, Vector3 wheelForward,
                                     Vector3 wheelUp, float radius) {
    const Vector3 v = Vector3::Project(point - wheelPosition, wheelForward);
    // The average of points on diameters lies inside the circle; clamp against rounding.
    const float m = std::min(v.magnitude(), radius);
    // Drop from the centre to the rim at forward offset m: with radius 0.5 and m = 0.3 the cosine
    // is 0.8, so the rim lies 0.4 below.
    const float down = radius > 0 ? radius * std::cos(std::asin(m / radius)) : 0.0f;
    return wheelPosition + v - wheelUp * down;
}

WheelController::GroundAverage WheelController::AverageHits(std::span<const RaycastHit> hits, Vector3 wheelUp,
                                                            float radius) {
    GroundAverage result;
    Vector3 pointSum, normalSum;
    float weightSum = 0;
    for (const RaycastHit& hit : hits) {
        if (hit.distance <= 0) continue;
        // A surface facing away from the wheel's up (the underside of something) counts only
        // in the far half of the ray, where it lies below the wheel's centre.
        if (Vector3::Dot(hit.normal, wheelUp) < 0 && hit.distance < radius) continue;
        result.grounded = true;
        // The weight falls evenly along the diameter: at radius 0.5 a hit at 0.25 weighs 0.75. The
        // floor of 0.1 keeps weightSum above zero even for a hit at the ray's end.
        const float w = std::max(1.0f - hit.distance / (2.0f * radius), 0.1f);
        pointSum += hit.point * w;
        normalSum += hit.normal * w;
        weightSum += w;
    }
    if (result.grounded) {
        result.point = pointSum / weightSum;
        result.normal = (normalSum / weightSum).normalized();
    }
    return result;
}

void WheelController::Awake() {
    cacheTransform = GetTransform();
    // Without a body or a setting the set-up waits, since resetting the spring reads the setting;
    // Step runs it once both are there.
    if (parentRigidbody && suspension.suspensionSetting) Initialize();
}

void WheelController::Initialize() {
    cacheTransform = GetTransform();
    const size_t count = static_cast<size_t>(std::max(1, wheel.RaycastCount()));
    raycastCommands.assign(count, platform::RaycastCommand{});
    raycastHits.assign(count, RaycastHit{});
    for (auto& c : raycastCommands) c.distance = 0;
    TakeFanTurns(CastRayCount(wheel.RaycastCount()));
    suspension.Reset();
    platform::Rigidbody* body = parentRigidbody.Get();
    platform::Transform* bodyTransform = body ? body->GetTransform() : nullptr;
    if (bodyTransform) {
        const Quaternion r = bodyTransform->Rotation();
        upRotationOffset = Quaternion::FromToRotation(r * Vector3::up(), cacheTransform->Up());
        // Kept in the body's axes, so that Step can find the mount again from the body's position
        // and rotation alone.
        offsetToParentRigidbody =
            bodyTransform->InverseTransformDirection(cacheTransform->Position() - bodyTransform->Position());
    }
    initialized = true;
}

void WheelController::TakeFanTurns(int n) {
    fanTurns.resize(static_cast<size_t>(n));
    const float stepDeg = 360.0f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const float half = stepDeg * static_cast<float>(i) * platform::Mathf::Deg2Rad * 0.5f;
        // A quaternion takes half the turn: with 9 rays the spacing is 40 degrees, so ray 1 stores
        // the sine and cosine of 20.
        fanTurns[static_cast<size_t>(i)] = {std::sin(half), std::cos(half)};
    }
}

void WheelController::ComputeAxes(Quaternion r) {
    const Quaternion ur = upRotationOffset * r;
    wheelForward = ur * Vector3::forward();
    wheelUp = ur * Vector3::up();
    wheelRight = r * Vector3::right();
}

void WheelController::FixedUpdate() {
    Step(platform::Time::FixedDeltaTime());
}

void WheelController::Step(float deltaTime) {
    platform::Rigidbody* body = parentRigidbody.Get();
    if (!body || !suspension.suspensionSetting) return;
    if (!initialized) Initialize();
    const Quaternion r = body->Rotation();
    const Vector3 bodyPosition = body->Position();
    ComputeAxes(r);
    rootPosition = bodyPosition + r * offsetToParentRigidbody;
    // springLength is still the last step's here, so the overlap measured below is a correction to
    // that length.
    wheelPosition = rootPosition - wheelUp * suspension.springLength;

    const float radius = wheel.Radius();
    const int n = CastRayCount(wheel.RaycastCount());
    if (static_cast<int>(fanTurns.size()) != n) {
        // A new fan: the rays and hits past it must not keep the old fan's.
        TakeFanTurns(n);
        const size_t size = std::max(raycastCommands.size(), static_cast<size_t>(n));
        raycastCommands.assign(size, platform::RaycastCommand{});
        raycastHits.assign(size, RaycastHit{});
    }
    // The fan's turns about the wheel's axle, as Quaternion::AngleAxis builds them, with the
    // sines and cosines of the fixed angles taken once.
    const Vector3 axle = wheelRight.normalized();
    // A zero axle would give quaternions that are not of unit length; identity points all rays
    // forward instead.
    const bool noAxle = axle == Vector3::zero();
    for (int i = 0; i < n; ++i) {
        const FanTurn& turn = fanTurns[static_cast<size_t>(i)];
        const Quaternion q =
            noAxle ? Quaternion::identity()
                   : Quaternion{axle.x * turn.sin, axle.y * turn.sin, axle.z * turn.sin, turn.cos};
        const Vector3 d = q * wheelForward;
        platform::RaycastCommand& c = raycastCommands[static_cast<size_t>(i)];
        // The ray starts on the rim opposite its direction, so it passes the wheel's centre at a
        // distance of one radius.
        c.from = wheelPosition - d * radius;
        c.direction = d;
        c.distance = 2.0f * radius;
        c.layerMask = wheel.RaycastLayerMask();
    }
    // Only the fan: the rest of the batch stays empty and its hits stay none.
    const std::span<const platform::RaycastCommand> fan(raycastCommands.data(), static_cast<size_t>(n));
    const std::span<RaycastHit> fanHits(raycastHits.data(), static_cast<size_t>(n));
    platform::Physics::RaycastBatch(fan, fanHits);

    const GroundAverage ground = AverageHits(fanHits, wheelUp, radius);
    isGrounded = ground.grounded;
    groundPoint = ground.point;
    groundNormal = ground.normal;

    suspensionForcePercent = 1;
    float penetration = 0;
    if (isGrounded) {
        const Vector3 bottom = BottomPoint(groundPoint, wheelPosition, wheelForward, wheelUp, radius);
        // With the centre 0.45 above flat ground and a radius of 0.5, the rim reaches 0.05 below
        // the surface, and that is the penetration.
        penetration = (groundPoint - bottom).magnitude();
    }
    const float force = suspension.Step(isGrounded, penetration, wheel.RaycastSkinLength(), deltaTime);
    currentSuspensionForce = Vector3::zero();
    if (isGrounded) {
        currentSuspensionForce = groundNormal * (force * suspensionForcePercent);
        // An override receives the force instead of the body, which then gets no push from this
        // method.
        if (suspensionForceApplyOverride)
            suspensionForceApplyOverride(rootPosition, currentSuspensionForce);
        else
            body->AddForceAtPosition(currentSuspensionForce, rootPosition);
    }

    // Look ahead for readers between steps (visuals, friction of the next step).
    rootPosition = bodyPosition + body->Velocity() * deltaTime + r * offsetToParentRigidbody;
    // Uses the spring length just found; the next step starts again from the body's actual
    // position.
    wheelPosition = rootPosition - wheelUp * suspension.springLength;
}

}  // namespace hitch
