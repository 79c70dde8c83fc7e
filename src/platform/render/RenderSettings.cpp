/*
 * Holds the shared lighting and pipeline settings, each built on first use, and clamps render
 * scale and shadow resolution to their ranges.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>

#include "platform/render/RenderPipelineSettings.h"

namespace hitch::platform {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

RenderPipelineSettings& RenderPipelineSettings::Current() {
    static RenderPipelineSettings settings;
    return settings;
}

void RenderPipelineSettings::SetRenderScale(float scale) {
    renderScale_ = std::clamp(scale, 0.1f, 2.0f);
}

void RenderPipelineSettings::SetShadowResolution(int texels) {
    shadowResolution_ = std::clamp(texels, 256, 4096);
}

// Assigning a fresh object reuses the header's initialisers, so the start-up values stand in one
// place.
void RenderPipelineSettings::Reset() {
    *this = RenderPipelineSettings();
}

}  // namespace hitch::platform
