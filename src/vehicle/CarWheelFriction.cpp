/*
 * Applies the ground forces of a wheeled vehicle on each physics step. First each grounded wheel
 * gets a side force and, while no engine is working, a rolling brake, both scaled by how far its
 * spring is compressed. Then the pull along the slope is cancelled, shared out by suspension
 * force, and a vehicle that is almost still with all wheels down is held in place. The held
 * position lasts from step to step until the vehicle moves faster or a wheel lifts.
 */
#include "vehicle/CarWheelFriction.h"

#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/UniqueIdGenerator.h"
#include "vehicle/CarEngine.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarSteerWheelAngleCalculator.h"
#include "vehicle/LevelVehicles.h"
#include "vehicle/WheelController.h"

namespace hitch {

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

int CarWheelFriction::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarWheelFriction::OnComponentAttach() {
    SpecificInterfaceComponent<IWheelCar>::OnComponentAttach();
    // Points into the owner's wheel setting, which must therefore outlive this component's use of
    // it.
    frictionParameter = &OwnerTyped()->WheelSetting()->WheelFrictionParameter();
}

Vector3 CarWheelFriction::RollingDirection(Quaternion r, Vector3 n, float steerAngle) {
    // The cross product lies in the ground plane, so the direction follows the slope rather than
    // the body's pitch. On flat ground, right (1,0,0) × normal (0,1,0) gives forward (0,0,1).
    const Vector3 groundForward = Vector3::Cross(r * Vector3::right(), n);
    return Quaternion::AngleAxis(steerAngle, r * Vector3::up()) * groundForward;
}

Vector3 CarWheelFriction::SideFrictionForce(Vector3 v, Vector3 lateral,
                                            const WheelSetting::CarWheelFrictionParameter& p,
                                            float compressionPercent) {
    const Vector3 vs = Vector3::Project(v, lateral);
    // The curve is sampled at the share of the reference speed: 2 m/s against a reference of 4
    // reads it at 0.5, and anything above 4 reads it at 1. Half compression then halves the force.
    const float magnitude = p.MAXSideFriction() *
                            p.SideFrictionForceCurve().Evaluate(
                                Mathf::Clamp01(vs.magnitude() / p.MAXSideFrictionCorrespondSpeed())) *
                            compressionPercent;
    return -vs.normalized() * magnitude;
}

Vector3 CarWheelFriction::ForwardBrakeForce(Vector3 v, Vector3 rolling,
                                            const WheelSetting::CarWheelFrictionParameter& p,
                                            float compressionPercent) {
    const Vector3 vf = Vector3::Project(v, rolling);
    // Works like the side force, but with its own maximum, curve and reference speed.
    const float magnitude = p.MAXForwardBrakeForce() *
                            p.ForwardBrakeForceCurve().Evaluate(
                                Mathf::Clamp01(vf.magnitude() / p.MAXForwardBrakeForceCorrespondSpeed())) *
                            compressionPercent;
    return -vf.normalized() * magnitude;
}

const CarEngine* CarWheelFriction::FindTruckEngine() const {
    // The level's truck is asked first, even when the owner is another vehicle, so a trailer's
    // brake is released by the truck's engine.
    CarEntity* truck = LevelVehicles::Truck();
    // A truck outside a level drives with its own engine.
    if (!truck) truck = dynamic_cast<CarEntity*>(OwnerTyped());
    return truck ? truck->GetComponent<CarEngine>(CarEngine::ClassId()) : nullptr;
}

void CarWheelFriction::OnFixedUpdate(float, float) {
    IWheelCar* car = OwnerTyped();
    const CarEngine* engine = FindTruckEngine();
    // Finding no engine counts as an engine at rest, so the vehicle brakes instead of rolling
    // freely.
    const bool applyForwardFriction = !engine || !engine->IsWorking();
    const auto* calculator =
        GetOwnerComponent<CarSteerWheelAngleCalculator>(CarSteerWheelAngleCalculator::ClassId());
    // The body does not move while the wheels push it: its rotation is taken once.
    const platform::Rigidbody* body = car->Rigidbody();
    const Quaternion bodyRotation = body ? body->Rotation() : Quaternion::identity();
    for (const WheelInfo& info : car->AllWheelInfos()) {
        // Stays 0 for wheels other than the front pair, and for owners without a steering
        // calculator.
        float steerAngle = 0;
        if (calculator) {
            if (info.type == WheelType::FrontLeft)
                steerAngle = calculator->FrontLeftSteerAngle();
            else if (info.type == WheelType::FrontRight)
                steerAngle = calculator->FrontRightSteerAngle();
        }
        ApplyWheelFriction(info, steerAngle, applyForwardFriction, bodyRotation);
    }
    CancelSlopePull();
}

void CarWheelFriction::ApplyWheelFriction(const WheelInfo& info, float steerAngle, bool applyForwardFriction,
                                          Quaternion bodyRotation) {
    const WheelController* wheel = info.controller;
    if (!wheel || !wheel->IsGrounded()) return;
    platform::Rigidbody* body = OwnerTyped()->Rigidbody();
    const Vector3 p = wheel->GroundPoint();
    const Vector3 n = wheel->GroundNormal();
    const Vector3 v = body->GetPointVelocity(p);
    const Vector3 r = RollingDirection(bodyRotation, n, steerAngle);
    // Perpendicular to both the normal and the rolling direction, so the grip acts within the
    // ground plane.
    const Vector3 l = Vector3::Cross(n, r);
    const float compression = wheel->Suspension().springCompressionPercent;
    body->AddForceAtPosition(SideFrictionForce(v, l, *frictionParameter, compression), p);
    if (applyForwardFriction)
        body->AddForceAtPosition(ForwardBrakeForce(v, r, *frictionParameter, compression), p);
}

void CarWheelFriction::CancelSlopePull() {
    IWheelCar* car = OwnerTyped();
    platform::Rigidbody* body = car->Rigidbody();
    Vector3 sum;
    float magnitudes = 0;
    int grounded = 0;
    for (const WheelInfo& info : car->AllWheelInfos()) {
        if (!info.controller || !info.controller->IsGrounded()) continue;
        sum += info.controller->CurrentSuspensionForce();
        magnitudes += info.controller->CurrentSuspensionForce().magnitude();
        ++grounded;
    }
    if (grounded == 0) return;
    const Vector3 weight = platform::Physics::Gravity() * body->Mass();
    // The shares are taken of the sum of the magnitudes, not of |S|: with the suspension forces
    // pointing apart (a wheel against a kerb's or an obstacle's side) |S| is smaller and the
    // shares would add up to more than 1, cancelling more than the weight and lifting the body.
    // With parallel forces (any slope) both are the same.
    const float total = sum.magnitude();
    for (const WheelInfo& info : car->AllWheelInfos()) {
        if (!info.controller || !info.controller->IsGrounded()) continue;
        // Leaves the whole method, so the held position is neither set nor dropped on this step.
        // As the magnitudes add up to at least |S|, passing this test also keeps the division
        // below from being by zero.
        if (Mathf::Approximately(total, 0.0f)) return;
        const float share = info.controller->CurrentSuspensionForce().magnitude() / magnitudes;
        // Only the part of the weight along the ground is cancelled; the part along the normal is
        // left to the suspension. On a 30° slope, 1000 kg at 9.81 m/s² pulls downhill with 4905 N,
        // so four equally loaded wheels each push back with about 1226 N.
        body->AddForceAtPosition(Vector3::ProjectOnPlane(-(weight * share), info.controller->GroundNormal()),
                                 info.controller->GroundPoint());
    }
    // Compared with all wheel entries, so an entry without a controller keeps the vehicle from
    // being held.
    const bool allGrounded = grounded == static_cast<int>(car->AllWheelInfos().size());
    if (allGrounded && body->Velocity().magnitude() <= frictionParameter->FixedPositionMaxSpeed()) {
        // Taken only on the first slow step; taking it anew each time would let the vehicle creep
        // downhill.
        if (!fixedPosition) fixedPosition = body->Position();
        // Zeroed on each held step, so driving off needs more than the speed limit to be gained
        // between two steps. Raising that limit makes starting harder.
        body->SetVelocity(Vector3::zero());
        body->SetPosition(*fixedPosition);
    } else {
        fixedPosition.reset();
    }
}

}  // namespace hitch
