/*
 * Fills the truck's tuning from a settings file whose top level holds three nested objects. The
 * outer Read opens each object and hands its reader to the matching record, which then reads its
 * own keys.
 */
#include "data/TruckSetting.h"

#include "platform/core/FieldReader.h"

namespace hitch {

void TruckSetting::CarEngineParameter::Read(platform::FieldReader& reader) {
    reader.Read("maxForwardSpeed", maxForwardSpeed);
    reader.Read("engineMaxForce", engineMaxForce);
    reader.Read("engineForceReachMaxDuration", engineForceReachMaxDuration);
    // The default curve falls from 1 to 0: at 5 m/s with maxForwardSpeed 10 the factor is 0.5, so
    // 1000 N becomes 500 N per grounded wheel.
    reader.Read("engineForceCurve", engineForceCurve);
}

void TruckSetting::CarWheelParameters::Read(platform::FieldReader& reader) {
    reader.Read("wheelMaxSteerAngle", wheelMaxSteerAngle);
    reader.Read("steerRadius", steerRadius);
}

void TruckSetting::CarCollisionParameter::Read(platform::FieldReader& reader) {
    reader.Read("initialHP", initialHP);
    reader.Read("decreaseHealthMinCollisionSpeed", decreaseHealthMinCollisionSpeed);
    reader.Read("collisionDamageInterval", collisionDamageInterval);
}

void TruckSetting::Read(platform::FieldReader& reader) {
    reader.ReadObject("engineParameter", [this](platform::FieldReader& r) { engineParameter.Read(r); });
    reader.ReadObject("wheelParameters", [this](platform::FieldReader& r) { wheelParameters.Read(r); });
    reader.ReadObject("collisionParameter", [this](platform::FieldReader& r) { collisionParameter.Read(r); });
}

}  // namespace hitch
