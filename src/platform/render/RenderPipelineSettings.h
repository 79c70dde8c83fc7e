#pragma once

namespace hitch::platform {

/// The render pipeline's switches: the four the quality service turns (render scale, HDR,
/// main-light shadows, soft shadows) and the fixed shadow parameters.
class RenderPipelineSettings {
public:
    static RenderPipelineSettings& Current();

    /// Scale of the internal size of cameras that draw to the screen (0.1 .. 2).
    float RenderScale() const { return renderScale_; }
    void SetRenderScale(float scale);
    /// Floating-point camera target with tone mapping (where the device can render to one).
    bool HDR() const { return hdr_; }
    void SetHDR(bool on) { hdr_ = on; }
    bool SupportsMainLightShadows() const { return mainLightShadows_; }
    void SetSupportsMainLightShadows(bool on) { mainLightShadows_ = on; }
    /// Percentage-closer filtering of the shadow map.
    bool SupportsSoftShadows() const { return softShadows_; }
    void SetSupportsSoftShadows(bool on) { softShadows_ = on; }

    float ShadowDistance() const { return shadowDistance_; }  ///< metres from the camera
    void SetShadowDistance(float metres) { shadowDistance_ = metres; }
    int ShadowResolution() const { return shadowResolution_; }  ///< texels per side
    void SetShadowResolution(int texels);
    float ShadowDepthBias() const { return shadowDepthBias_; }  ///< in shadow texels
    void SetShadowDepthBias(float texels) { shadowDepthBias_ = texels; }
    float ShadowNormalBias() const { return shadowNormalBias_; }  ///< in shadow texels
    void SetShadowNormalBias(float texels) { shadowNormalBias_ = texels; }

    /// Back to the start-up values.
    void Reset();

private:
    float renderScale_ = 1.0f;
    bool hdr_ = true;
    bool mainLightShadows_ = true;
    bool softShadows_ = true;
    float shadowDistance_ = 60.0f;
    int shadowResolution_ = 2048;
    float shadowDepthBias_ = 1.0f;
    float shadowNormalBias_ = 1.0f;
};

}  // namespace hitch::platform
