#pragma once
#include <vector>

#include "platform/assets/Asset.h"

namespace hitch {

/// The graphics quality levels, best first, loaded from "Setting/QualitySetting.asset".
class QualitySetting final : public platform::SettingsAsset {
public:
    struct QualityConfig {
        int targetFrameRate = 45;  ///< frames per second the level must reach to stay
        int resolution = 1080;     ///< pixels, width at which the 3-D game camera renders
        bool enableHDR = true;
        bool enableSoftShadow = true;
        bool enableShadow = true;

        QualityConfig() = default;
        /// Soft shadows stay on in a config made from four values.
        QualityConfig(int targetFrameRate, int resolution, bool enableHDR, bool enableShadow)
            : targetFrameRate(targetFrameRate),
              resolution(resolution),
              enableHDR(enableHDR),
              enableShadow(enableShadow) {}

        int TargetFrameRate() const { return targetFrameRate; }
        int Resolution() const { return resolution; }
        bool EnableHDR() const { return enableHDR; }
        bool EnableSoftShadow() const { return enableSoftShadow; }
        bool EnableShadow() const { return enableShadow; }
        void Read(platform::FieldReader& reader);
    };

    std::vector<QualityConfig> configs = {
        {45, 1080, true, true}, {35, 720, false, true}, {1, 480, false, false}};
    float qualityDegradeCheckTimeThreshold = 8;  ///< seconds below target before stepping down

    const std::vector<QualityConfig>& Configs() const { return configs; }
    float QualityDegradeCheckTimeThreshold() const { return qualityDegradeCheckTimeThreshold; }

    void Read(platform::FieldReader& reader) override;
};

}  // namespace hitch
