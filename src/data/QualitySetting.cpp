/*
 * Reads the quality levels and the step-down threshold from a settings asset, replacing the
 * built-in list only if the asset has its own.
 */
#include "data/QualitySetting.h"

#include "platform/core/FieldReader.h"

namespace hitch {

void QualitySetting::QualityConfig::Read(platform::FieldReader& reader) {
    reader.Read("targetFrameRate", targetFrameRate);
    reader.Read("resolution", resolution);
    reader.Read("enableHDR", enableHDR);
    reader.Read("enableSoftShadow", enableSoftShadow);
    reader.Read("enableShadow", enableShadow);
}

void QualitySetting::Read(platform::FieldReader& reader) {
    if (reader.Has("configs")) {
        // Gathered separately so that the asset's levels replace the three defaults instead of
        // being appended to them.
        std::vector<QualityConfig> read;
        reader.ReadArray("configs", [&read](platform::FieldReader& r, size_t) {
            read.emplace_back();
            read.back().Read(r);
        });
        configs = std::move(read);
    }
    reader.Read("qualityDegradeCheckTimeThreshold", qualityDegradeCheckTimeThreshold);
}

}  // namespace hitch
