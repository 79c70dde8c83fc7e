#pragma once

namespace hitch::platform {
class RenderPipelineSettings;
}

namespace hitch {

/// The four render-pipeline switches the quality service turns. Our pipeline settings object
/// has public setters for all four, so no reflection is needed to reach the shadow switches.
class RenderSettingsModifier {
public:
    explicit RenderSettingsModifier(platform::RenderPipelineSettings& settings) : settings_(settings) {}

    float RenderScale() const;
    void SetRenderScale(float scale);
    bool HDR() const;
    void SetHDR(bool on);
    /// Main-light shadows supported.
    bool Shadow() const;
    void SetShadow(bool on);
    /// Soft shadows supported.
    bool SoftShadow() const;
    void SetSoftShadow(bool on);

private:
    platform::RenderPipelineSettings& settings_;
};

}  // namespace hitch
