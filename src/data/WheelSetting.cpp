/*
 * Fills the wheel tuning from a settings file made of two nested objects, friction and wheel spin.
 * Each is read by its own record through the reader passed to the lambda.
 */
#include "data/WheelSetting.h"

#include "platform/core/FieldReader.h"

namespace hitch {

void WheelSetting::CarWheelFrictionParameter::Read(platform::FieldReader& reader) {
    reader.Read("maxForwardBrakeForce", maxForwardBrakeForce);
    reader.Read("maxForwardBrakeForceCorrespondSpeed", maxForwardBrakeForceCorrespondSpeed);
    reader.Read("forwardBrakeForceCurve", forwardBrakeForceCurve);
    reader.Read("maxSideFriction", maxSideFriction);
    reader.Read("maxSideFrictionCorrespondSpeed", maxSideFrictionCorrespondSpeed);
    // Read after its force and speed, which scale it: with the defaults, sliding at 5 m/s gives 5
    // ÷ 10 = 0.5 on the curve, hence 2500 N.
    reader.Read("sideFrictionForceCurve", sideFrictionForceCurve);
    reader.Read("fixedPositionMaxSpeed", fixedPositionMaxSpeed);
}

void WheelSetting::CarWheelParameters::Read(platform::FieldReader& reader) {
    reader.Read("maxWheelRotateSpeed", maxWheelRotateSpeed);
}

void WheelSetting::Read(platform::FieldReader& reader) {
    reader.ReadObject("wheelFrictionParameter",
                      [this](platform::FieldReader& r) { wheelFrictionParameter.Read(r); });
    reader.ReadObject("wheelParameters", [this](platform::FieldReader& r) { wheelParameters.Read(r); });
}

}  // namespace hitch
