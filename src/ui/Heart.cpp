/*
 * Switches one heart between whole and broken by pairing the red image with the particle effect;
 * either may be absent, and broken_ changes regardless.
 */
#include "ui/Heart.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/uikit/Image.h"

namespace hitch {

using namespace platform;

void Heart::Reset() {
    // Clearing as well as stopping removes particles still in flight from an earlier break.
    if (breakFx) breakFx->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    if (redHeartImage) redHeartImage->SetEnabled(true);
    broken_ = false;
}

void Heart::Break() {
    if (breakFx) breakFx->Play(true);
    if (redHeartImage) redHeartImage->SetEnabled(false);
    broken_ = true;
}

void Heart::SetSortingOrder(int order) {
    if (!breakFx) return;
    std::vector<Renderer*> renderers;
    breakFx->GetGameObject()->GetComponentsInChildren<Renderer>(renderers, true);
    for (Renderer* r : renderers) r->SetSortingOrder(order);
}

}  // namespace hitch
