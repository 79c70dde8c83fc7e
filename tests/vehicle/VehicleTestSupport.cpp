#include "VehicleTestSupport.h"

#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/render/RenderSystem.h"
#include "platform/vcam/VirtualCameraComponents.h"
#include "runtime/events/OnSteerWheelParameterChanged.h"

namespace hitch::test {

using namespace hitch::platform;

void VehicleFixture::RegisterForTests() {
    Physics::RegisterComponents();
    RenderSystem::RegisterComponents();
    RegisterVirtualCameraComponents();
}

void VehicleFixture::LevelCarCoupling() {
    // As the level loader couples them: same heading, hitch points together, joint to the truck.
    trailer->Rigidbody()->SetRotation(truck->Rigidbody()->Rotation());
    const Vector3 offset = truck->JointAnchor()->Position() - trailer->JointAnchor()->Position();
    trailer->Rigidbody()->SetPosition(trailer->Rigidbody()->Position() + offset);
    ConfigurableJoint* joint = trailer->Joint();
    joint->SetConnectedBody(truck->Rigidbody());
    joint->SetAnchor(trailer->JointAnchor()->LocalPosition());
    joint->SetConnectedAnchor(truck->JointAnchor()->LocalPosition());
}

void VehicleFixture::AttachTruckLoadComponents(bool holdInPlace) {
    truck->AddComponent(MakeLightweightComponent<WheelBottomOutHandle>());
    truck->AddComponent(MakeLightweightComponent<CarWheelFriction>());
    truck->AddComponent(MakeLightweightComponent<CarPlayerInput>());
    truck->AddComponent(MakeLightweightComponent<CarSteerWheelAngleCalculator>());
    truck->AddComponent(MakeLightweightComponent<WheelSuspensionViewSync>());
    truck->AddComponent(MakeLightweightComponent<CarWheelRotate>());
    if (holdInPlace) truck->AddComponent(MakeLightweightComponent<CarFixedBeforeStart>());
    truck->AddComponent(MakeLightweightComponent<CarSpeedUpdater>());
}

void VehicleFixture::AttachTrailerLoadComponents(bool holdInPlace) {
    trailer->AddComponent(MakeLightweightComponent<WheelBottomOutHandle>());
    trailer->AddComponent(MakeLightweightComponent<CarWheelFriction>());
    trailer->AddComponent(MakeLightweightComponent<WheelSuspensionViewSync>());
    trailer->AddComponent(MakeLightweightComponent<CarWheelRotate>());
    if (holdInPlace) trailer->AddComponent(MakeLightweightComponent<TrailerFixedBeforeStart>());
}

void VehicleFixture::Drive(CarControlType control, float steer, int frames) {
    auto* events = FrameworkServices::Get<EventService>();
    for (int i = 0; i < frames; ++i) {
        events->Fire(nullptr, OnSteerWheelParameterChanged::Create(
                                  control, control == CarControlType::Reverse, steer * 450.0f, steer));
        Frames(1);
    }
}

}  // namespace hitch::test
