/*
 * Drives the truck by applying a force at the ground point of each wheel in every physics step.
 * OnFixedUpdate reads the player's control, advances the power ramp and picks a steering angle per
 * wheel; WheelDriven then turns these into a force. The engine parameters and the ramp value are
 * stored in members that WheelDriven reads, so they must be set before it is called. IsWorking
 * tells other components whether the truck is being driven.
 */
#include "vehicle/CarEngine.h"

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/UniqueIdGenerator.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarPlayerInput.h"
#include "vehicle/CarSteerWheelAngleCalculator.h"
#include "vehicle/WheelController.h"

namespace hitch {

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

int CarEngine::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

float CarEngine::NextPowerPercent(float current, hitch::CarControlType control, float elapseSeconds,
                                  float reachMaxDuration) {
    if (control != hitch::CarControlType::Drive && control != hitch::CarControlType::Reverse) return 0;
    // With a ramp of 2 s and steps of 0.02 s each step adds 0.01, so full power takes 100 steps.
    // Changing between Drive and Reverse keeps the power reached.
    return Mathf::Clamp01(current + elapseSeconds / reachMaxDuration);
}

void CarEngine::OnFixedUpdate(float elapseSeconds, float) {
    CarEntity* car = OwnerTyped();
    const CarPlayerInput* input = GetOwnerComponent<CarPlayerInput>(CarPlayerInput::ClassId());
    // A truck without an input component counts as braking, which also drops the power to 0.
    const hitch::CarControlType control = input ? input->ControlType() : hitch::CarControlType::Brake;
    isWorking = false;
    engineParameter = &car->CarSetting()->EngineParameter();
    enginePowerPercent = NextPowerPercent(enginePowerPercent, control, elapseSeconds,
                                          engineParameter->EngineForceReachMaxDuration());
    if (control != hitch::CarControlType::Drive && control != hitch::CarControlType::Reverse) return;
    isWorking = true;
    const auto* calculator =
        GetOwnerComponent<CarSteerWheelAngleCalculator>(CarSteerWheelAngleCalculator::ClassId());
    for (const WheelInfo& info : car->AllWheelInfos()) {
        if (!info.controller) continue;
        float steerAngle = 0;
        if (calculator) {
            // Only the front wheels get an angle; the others, and all wheels when there is no
            // calculator, push straight ahead.
            if (info.type == WheelType::FrontRight)
                steerAngle = calculator->FrontRightSteerAngle();
            else if (info.type == WheelType::FrontLeft)
                steerAngle = calculator->FrontLeftSteerAngle();
        }
        WheelDriven(*info.controller, steerAngle, control == hitch::CarControlType::Reverse);
    }
}

void CarEngine::WheelDriven(const WheelController& wheel, float steerAngle, bool isReverse) {
    if (!wheel.IsGrounded()) return;
    platform::Rigidbody* body = OwnerTyped()->Rigidbody();
    const Vector3 p = wheel.GroundPoint();
    const Vector3 n = wheel.GroundNormal();
    // Right (1, 0, 0) crossed with a flat ground's normal (0, 1, 0) gives (0, 0, 1), which is
    // forward. On a slope the result stays along the surface.
    Vector3 f = Vector3::Cross(wheel.GetTransform()->Right(), n);
    if (isReverse) f = -f;
    const Vector3 d = Quaternion::AngleAxis(steerAngle, n) * f;
    const Vector3 v = body->GetPointVelocity(p);
    // The curve is read at the contact point's speed as a share of the maximum, in whatever
    // direction it moves. At 5 of 10 it is read at 0.5; a curve value of 0.8, a maximum force of
    // 1000, half power and a half-compressed spring give 200. An uncompressed spring gives no
    // push.
    const float magnitude = engineParameter->EngineForceCurve().Evaluate(
                                Mathf::Clamp01(v.magnitude() / engineParameter->MAXForwardSpeed())) *
                            engineParameter->EngineMaxForce() * enginePowerPercent *
                            wheel.Suspension().springCompressionPercent;
    body->AddForceAtPosition(d * magnitude, p);
}

}  // namespace hitch
