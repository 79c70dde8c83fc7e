#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace hitch::platform {

class FieldReader;

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

/// A light. The brightest enabled directional light is the main light (with the shadow map);
/// point lights light what lies within their range (the nearest few to the camera count).
/// Props switch lights with SetEnabled.
class Light final : public Component {
public:
    static void Read(Light& component, FieldReader& reader);

    Light() = default;
    ~Light() override;

    LightType Type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }
    float Range() const { return range_; }  ///< metres (point lights)
    void SetRange(float metres) { range_ = metres; }
    LightShadows Shadows() const { return shadows_; }
    void SetShadows(LightShadows s) { shadows_ = s; }
    float ShadowStrength() const { return shadowStrength_; }  ///< 0..1
    void SetShadowStrength(float s) { shadowStrength_ = s; }
    /// Bit i set: objects on layer i are lit.
    unsigned CullingMask() const { return cullingMask_; }
    void SetCullingMask(unsigned mask) { cullingMask_ = mask; }

    /// Enabled lights in enable order.
    static const std::vector<Light*>& ActiveLights();
    /// The brightest enabled directional light, or null.
    static Light* MainLight();

    void OnEnable() override;
    void OnDisable() override;

private:
    LightType type_ = LightType::Directional;
    Color color_ = Color::white();
    float intensity_ = 1.0f;
    float range_ = 10.0f;  ///< metres
    LightShadows shadows_ = LightShadows::Soft;
    float shadowStrength_ = 1.0f;
    unsigned cullingMask_ = 0xFFFFFFFFu;
};

}  // namespace hitch::platform
