/*
 * Passes each call straight on to the referenced pipeline settings and keeps no copy of a value,
 * so a getter returns what the settings report at that moment. The settings object must outlive
 * this one, which holds only a reference.
 */
#include "services/RenderSettingsModifier.h"

#include "platform/render/RenderPipelineSettings.h"

namespace hitch {

float RenderSettingsModifier::RenderScale() const {
    return settings_.RenderScale();
}
void RenderSettingsModifier::SetRenderScale(float scale) {
    settings_.SetRenderScale(scale);
}
bool RenderSettingsModifier::HDR() const {
    return settings_.HDR();
}
void RenderSettingsModifier::SetHDR(bool on) {
    settings_.SetHDR(on);
}
bool RenderSettingsModifier::Shadow() const {
    return settings_.SupportsMainLightShadows();
}
void RenderSettingsModifier::SetShadow(bool on) {
    settings_.SetSupportsMainLightShadows(on);
}
bool RenderSettingsModifier::SoftShadow() const {
    return settings_.SupportsSoftShadows();
}
void RenderSettingsModifier::SetSoftShadow(bool on) {
    settings_.SetSupportsSoftShadows(on);
}

}  // namespace hitch
