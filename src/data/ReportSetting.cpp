/*
 * Copies the three analytics key texts from the settings asset into the fields of the same names.
 */
#include "data/ReportSetting.h"

#include "platform/core/FieldReader.h"

namespace hitch {

void ReportSetting::Read(platform::FieldReader& reader) {
    reader.Read("appsFlyerDevKeyIOS", appsFlyerDevKeyIOS);
    reader.Read("appsFlyerDevKeyAndroid", appsFlyerDevKeyAndroid);
    reader.Read("appsFlyerIosAppId", appsFlyerIosAppId);
}

}  // namespace hitch
