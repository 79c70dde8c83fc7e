/*
 * Turns the visible wheels to match the motion. Attaching builds one rotator for each wheel, and
 * each physics step passes it the elapsed time and whether the owner's engine works. On the ground
 * the spin comes from the distance the contact point travelled, in the air from the engine alone.
 * The rotator keeps its spin angle and last contact point between steps and writes steering and
 * spin together to the view.
 */
#include "vehicle/CarWheelRotate.h"

#include <cstdint>
#include <cstring>

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "runtime/UniqueIdGenerator.h"
#include "vehicle/CarEngine.h"
#include "vehicle/CarSteerWheelAngleCalculator.h"
#include "vehicle/WheelController.h"

namespace hitch {

namespace {

// The angle's bits (memcpy: the web build's C++ library has no std::bit_cast).
uint32_t BitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

using platform::Quaternion;
using platform::Vector3;

// The controller is read here for its radius, so each wheel entry needs one; the view may be null.
CarWheelRotate::WheelRotator::WheelRotator(const WheelController* controller, platform::Transform* view,
                                           const WheelSetting::CarWheelParameters* parameters,
                                           std::function<float()> steerAngle)
    : wheelController(controller),
      wheelView(view),
      wheelParameters(parameters),
      getSteerAngle(std::move(steerAngle)),
      perimeter(controller->Wheel().Radius() * 6.2831855f) {}

void CarWheelRotate::WheelRotator::OnUpdate(float elapseSeconds, bool engineWorking) {
    const float a = getSteerAngle ? getSteerAngle() : 0.0f;
    // Rebuilds the steering rotation only when the angle changes. The flag forces the first build,
    // since a first angle could match the bits already stored.
    if (!steerTaken || BitsOf(a) != steerAngleBits) {
        steer = Quaternion::AngleAxis(a, Vector3::up());
        steerAngleBits = BitsOf(a);
        steerTaken = true;
    }
    if (wheelController->IsGrounded()) {
        const Vector3 ground = wheelController->GroundPoint();
        if (lastGroundPosition) {
            const Vector3 delta = ground - *lastGroundPosition;
            const Vector3 local =
                wheelController->GetTransform()->InverseTransformDirection(delta.normalized());
            const Vector3 forward = steer * Vector3::forward();
            // The sign comes from the steered forward direction, so reversing turns the wheel
            // backwards. At a standstill it is positive, but the zero distance adds nothing.
            const float sign = Vector3::Dot(local, forward) < 0 ? -1.0f : 1.0f;
            // With a radius of 0.5 m the perimeter is 3.14 m, so 0.1 m of travel turns the wheel
            // by about 11.5°.
            rotateAngle += sign * delta.magnitude() / perimeter * 360.0f;
        }
        lastGroundPosition = ground;
    } else {
        if (engineWorking) rotateAngle += wheelParameters->MAXWheelRotateSpeed() * elapseSeconds;
        // Forgets the contact point, so that on landing the distance flown is not counted as
        // rolling.
        lastGroundPosition.reset();
    }
    // The spin applies first and the steering after it; the other way round, the steering axis
    // would spin with the wheel.
    if (wheelView) wheelView->SetLocalRotation(steer * Quaternion::AngleAxis(rotateAngle, Vector3::right()));
}

int CarWheelRotate::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarWheelRotate::OnComponentAttach() {
    SpecificInterfaceComponent<IWheelCar>::OnComponentAttach();
    IWheelCar* car = OwnerTyped();
    auto* calculator =
        GetOwnerComponent<CarSteerWheelAngleCalculator>(CarSteerWheelAngleCalculator::ClassId());
    const WheelSetting::CarWheelParameters* parameters = &car->WheelSetting()->WheelParameters();
    // Attaching again starts with fresh rotators, without old spin angles or contact points.
    rotators.clear();
    rotators.reserve(car->AllWheelInfos().size());
    for (const WheelInfo& info : car->AllWheelInfos()) {
        std::function<float()> steer;
        // The calculator must be on the owner by now for the front wheels to steer. The lambda
        // looks it up again on each call, so removing it later straightens the wheels instead of
        // leaving a dangling pointer.
        if (calculator && info.type == WheelType::FrontLeft)
            steer = [this] {
                auto* c =
                    GetOwnerComponent<CarSteerWheelAngleCalculator>(CarSteerWheelAngleCalculator::ClassId());
                return c ? c->FrontLeftSteerAngle() : 0.0f;
            };
        else if (calculator && info.type == WheelType::FrontRight)
            steer = [this] {
                auto* c =
                    GetOwnerComponent<CarSteerWheelAngleCalculator>(CarSteerWheelAngleCalculator::ClassId());
                return c ? c->FrontRightSteerAngle() : 0.0f;
            };
        rotators.emplace_back(info.controller, info.view, parameters, std::move(steer));
    }
}

void CarWheelRotate::OnFixedUpdate(float elapseSeconds, float) {
    const CarEngine* engine = GetOwnerComponent<CarEngine>(CarEngine::ClassId());
    // An owner without an engine counts as not working, so its wheels keep their angle in the air.
    const bool engineWorking = engine && engine->IsWorking();
    for (WheelRotator& rotator : rotators) rotator.OnUpdate(elapseSeconds, engineWorking);
}

}  // namespace hitch
