/*
 * Fills the spring and damper tuning from flat keys named like the fields.
 */
#include "data/WheelSuspensionSetting.h"

#include "platform/core/FieldReader.h"

namespace hitch {

void WheelSuspensionSetting::Read(platform::FieldReader& reader) {
    reader.Read("springMaxLength", springMaxLength);
    reader.Read("springMaxForce", springMaxForce);
    reader.Read("springForceCurve", springForceCurve);
    reader.Read("damperBumpForce", damperBumpForce);
    reader.Read("damperReboundForce", damperReboundForce);
    reader.Read("damperBumpForceCurve", damperBumpForceCurve);
    // With the defaults, a 0.05 m change is 0.05 ÷ 0.5 = 0.1 on either damper curve: 420 N
    // shortening, 440 N lengthening.
    reader.Read("damperReboundForceCurve", damperReboundForceCurve);
    reader.Read("recoilMaxSpeed", recoilMaxSpeed);
    reader.Read("recoilDamp", recoilDamp);
}

}  // namespace hitch
