/*
 * On each physics step, turns the player's steering value into a turning centre beside the front
 * axle, then into one angle for each front wheel. The centre is placed from the midpoint between
 * the two wheels, and each wheel's angle is the one that points its axle at that centre. Other
 * components read the two results through the getters.
 */
#include "vehicle/CarSteerWheelAngleCalculator.h"

#include "data/TruckSetting.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/EntityComponentPriority.h"
#include "runtime/UniqueIdGenerator.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarPlayerInput.h"
#include "vehicle/WheelController.h"

namespace hitch {

using platform::Quaternion;
using platform::Vector3;

int CarSteerWheelAngleCalculator::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

int CarSteerWheelAngleCalculator::Priority() const {
    return EntityComponentPriority::FrontWheelAngle;
}

Vector3 CarSteerWheelAngleCalculator::SteerCircleCenter(Vector3 mid, float theta, float steerRadius,
                                                        Vector3 up, Vector3 right) {
    // The centre lies on the side steered to. At theta = 0 it sits straight out along the axle
    // line, which gives both wheels an angle of 0.
    const float s = theta >= 0 ? 1.0f : -1.0f;
    const Vector3 dir = Quaternion::AngleAxis(theta, up) * (right * s);
    return mid + dir * steerRadius;
}

float CarSteerWheelAngleCalculator::CalculateWheelSteerAngle(Vector3 wheelPosition, Vector3 center,
                                                             Vector3 up, Vector3 right) {
    const Vector3 t = (center - wheelPosition).normalized();
    // Measures from whichever end of the axle faces the centre; otherwise a centre on the left
    // would give an angle near 180° instead of a small one.
    const float s = Vector3::Dot(right, t) >= 0 ? 1.0f : -1.0f;
    const Vector3 from = right * s;
    float angle = Vector3::Angle(from, t);
    // Vector3::Angle has no sign, so the cross product against up restores the direction of the
    // turn.
    if (Vector3::Dot(Vector3::Cross(from, t), up) < 0) angle = -angle;
    return angle;
}

float CarSteerWheelAngleCalculator::CalculateWheelSteerAngle(const WheelController& wheelController,
                                                             Vector3 center, Vector3 up, Vector3 right) {
    return CalculateWheelSteerAngle(wheelController.GetTransform()->Position(), center, up, right);
}

void CarSteerWheelAngleCalculator::OnFixedUpdate(float, float) {
    CarEntity* car = OwnerTyped();
    const CarPlayerInput* input = GetOwnerComponent<CarPlayerInput>(CarPlayerInput::ClassId());
    // Without an input component the wheels steer straight ahead.
    const float n = input ? input->SteerNormalized() : 0.0f;
    const float theta = n * car->CarSetting()->WheelParameters().WheelMaxSteerAngle();
    const Quaternion r = car->Rigidbody()->Rotation();
    const Vector3 up = r * Vector3::up();
    const Vector3 right = r * Vector3::right();

    const WheelController* frontLeft = nullptr;
    const WheelController* frontRight = nullptr;
    for (const WheelInfo& info : car->AllWheelInfos()) {
        if (info.type == WheelType::FrontLeft)
            frontLeft = info.controller;
        else if (info.type == WheelType::FrontRight)
            frontRight = info.controller;
    }
    // With a front wheel missing, both angles keep their last values.
    if (!frontLeft || !frontRight) return;
    const Vector3 mid =
        (frontLeft->GetTransform()->Position() + frontRight->GetTransform()->Position()) * 0.5f;
    const Vector3 c =
        SteerCircleCenter(mid, theta, car->CarSetting()->WheelParameters().SteerRadius(), up, right);
    // With a radius of 10 m, theta = 30° and wheels 1 m either side of the midpoint, the centre is
    // 8.66 m to the right and 5 m back. The left wheel gets atan(5 / 9.66) = 27.4° and the right,
    // inner one atan(5 / 7.66) = 33.1°.
    frontLeftSteerAngle = CalculateWheelSteerAngle(*frontLeft, c, up, right);
    frontRightSteerAngle = CalculateWheelSteerAngle(*frontRight, c, up, right);
}

}  // namespace hitch
