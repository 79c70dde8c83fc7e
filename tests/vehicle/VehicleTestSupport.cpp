#include "VehicleTestSupport.h"

#include "platform/core/FieldReader.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "runtime/events/OnSteerWheelParameterChanged.h"

namespace hitch::test {

using namespace hitch::platform;

namespace {

// Until the physics module registers its components for asset files, the tests read the few
// fields the vehicle templates use.
void ReadRigidbody(Rigidbody& rb, FieldReader& r) {
    float f = 0;
    if (r.Read("mass", f)) rb.SetMass(f);
    if (r.Read("drag", f)) rb.SetDrag(f);
    if (r.Read("angularDrag", f)) rb.SetAngularDrag(f);
    RigidbodyInterpolation interpolation = rb.Interpolation();
    if (r.ReadEnum("interpolation", interpolation, {"None", "Interpolate"}))
        rb.SetInterpolation(interpolation);
    CollisionDetectionMode mode = rb.GetCollisionDetectionMode();
    if (r.ReadEnum("collisionDetectionMode", mode,
                   {"Discrete", "Continuous", "ContinuousDynamic", "ContinuousSpeculative"}))
        rb.SetCollisionDetectionMode(mode);
}
void ReadBox(BoxCollider& c, FieldReader& r) {
    Vector3 v;
    bool trigger = false;
    if (r.Read("size", v)) c.SetSize(v);
    if (r.Read("center", v)) c.SetCenter(v);
    if (r.Read("isTrigger", trigger)) c.SetIsTrigger(trigger);
}
void ReadSphere(SphereCollider& c, FieldReader& r) {
    Vector3 v;
    float f = 0;
    bool trigger = false;
    if (r.Read("radius", f)) c.SetRadius(f);
    if (r.Read("center", v)) c.SetCenter(v);
    if (r.Read("isTrigger", trigger)) c.SetIsTrigger(trigger);
}
void ReadJoint(ConfigurableJoint& j, FieldReader& r) {
    Vector3 v;
    bool b = false;
    if (r.Read("axis", v)) j.SetAxis(v);
    if (r.Read("secondaryAxis", v)) j.SetSecondaryAxis(v);
    if (r.Read("autoConfigureConnectedAnchor", b)) j.SetAutoConfigureConnectedAnchor(b);
    r.Read("enableCollision", j.enableCollision);
    const char* motions[] = {"xMotion",        "yMotion",        "zMotion",
                             "angularXMotion", "angularYMotion", "angularZMotion"};
    for (int i = 0; i < 6; ++i) {
        ConfigurableJointMotion m = ConfigurableJointMotion::Free;
        if (r.ReadEnum(motions[i], m, {"Locked", "Limited", "Free"})) j.SetMotion(i, m);
    }
    auto limit = [&r](const char* field, SoftJointLimit& out) {
        r.ReadObject(field, [&out](FieldReader& lr) { lr.Read("limit", out.limit); });
    };
    limit("linearLimit", j.linearLimit);
    limit("lowAngularXLimit", j.lowAngularXLimit);
    limit("highAngularXLimit", j.highAngularXLimit);
    limit("angularYLimit", j.angularYLimit);
    limit("angularZLimit", j.angularZLimit);
    j.ApplySettings();
}

void EnsurePhysicsComponents() {
    if (!ComponentRegistry::Has("Rigidbody"))
        ComponentRegistry::Register<Rigidbody>("Rigidbody", &ReadRigidbody);
    if (!ComponentRegistry::Has("BoxCollider"))
        ComponentRegistry::Register<BoxCollider>("BoxCollider", &ReadBox);
    if (!ComponentRegistry::Has("SphereCollider"))
        ComponentRegistry::Register<SphereCollider>("SphereCollider", &ReadSphere);
    if (!ComponentRegistry::Has("ConfigurableJoint"))
        ComponentRegistry::Register<ConfigurableJoint>("ConfigurableJoint", &ReadJoint);
}

}  // namespace

void VehicleFixture::RegisterForTests() {
    EnsurePhysicsComponents();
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
