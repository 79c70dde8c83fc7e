/*
 * Reads a wheel controller from its template, rejecting values the wheel step cannot work with,
 * and registers the vehicle's component types. The checks run after the fields they test are read,
 * so defaults are tested too where the template gives no value.
 */
#include "vehicle/VehicleComponents.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarEntity.h"
#include "vehicle/TrailerEntity.h"
#include "vehicle/WheelController.h"

namespace hitch {

void WheelController::Read(WheelController& wheel, platform::FieldReader& reader) {
    reader.ReadRef("parentRigidbody", wheel.parentRigidbody);
    reader.ReadObject("wheel", [&wheel](platform::FieldReader& r) {
        r.Read("mass", wheel.wheel.mass);
        r.Read("radius", wheel.wheel.radius);
        r.Read("raycastCount", wheel.wheel.raycastCount);
        r.Read("raycastSkinLength", wheel.wheel.raycastSkinLength);
        r.Read("raycastLayerMask", wheel.wheel.raycastLayerMask);
        // The weighting of ray hits divides by the radius, so zero must not get through.
        if (wheel.wheel.radius <= 0) r.Fail("radius", "a wheel needs a positive radius");
        if (wheel.wheel.radius > platform::Physics::MaxShapeExtent)
            r.Fail("radius", "a wheel cannot be larger than a level");
        if (wheel.wheel.mass < 0) r.Fail("mass", "a wheel's mass must not be negative");
        // This tests the size of the batch, not the rays cast: a batch of 1 to 3 casts one ray.
        if (wheel.wheel.raycastCount < 1) r.Fail("raycastCount", "a wheel needs at least one ray");
    });
    reader.ReadObject("suspension", [&wheel](platform::FieldReader& r) {
        platform::ReadAssetReference(r, "suspensionSetting", wheel.suspension.suspensionSetting);
    });
    if (!wheel.parentRigidbody) reader.Fail("parentRigidbody", "a wheel needs the vehicle's rigid body");
    if (!wheel.suspension.suspensionSetting) reader.Fail("suspension", "a wheel needs its suspensionSetting");
    // Suspension::Step divides by this length on the ground and in the air. The null check has to
    // come first, because this one reads through the setting.
    if (wheel.suspension.suspensionSetting->SpringMaxLength() <= 0)
        reader.Fail("suspension", "the suspension setting needs a positive springMaxLength");
}

void VehicleComponents::Register() {
    platform::ComponentRegistry::Register<WheelController>();
    platform::ComponentRegistry::Register<CarEntity>();
    platform::ComponentRegistry::Register<TrailerEntity>();
}

}  // namespace hitch
