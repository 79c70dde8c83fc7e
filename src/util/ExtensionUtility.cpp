#include "util/ExtensionUtility.h"

#include <stdexcept>

#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"

namespace hitch {

void ExtensionUtility::SetEnable(const std::vector<platform::Collider*>* colliders, bool isEnable) {
    if (!colliders) return;
    for (platform::Collider* c : *colliders)
        if (c && !c->IsDestroyed()) c->SetEnabled(isEnable);
}

platform::Vector3 ExtensionUtility::GetAverageCenterPosition(
    const std::vector<platform::Collider*>* colliders) {
    if (!colliders) throw std::invalid_argument("Value cannot be null. (Parameter 'colliders')");
    platform::Vector3 sum;
    int count = 0;
    for (platform::Collider* c : *colliders) {
        if (!c || c->IsDestroyed()) continue;
        sum += c->GetBounds().center;
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : platform::Vector3::zero();
}

namespace {

template <class F>
void EachEffect(const std::vector<platform::ParticleSystem*>* fxs, F&& f) {
    if (!fxs) return;
    for (platform::ParticleSystem* fx : *fxs)
        if (fx && !fx->IsDestroyed()) f(*fx);
}

}  // namespace

void ExtensionUtility::Play(const std::vector<platform::ParticleSystem*>* fxs) {
    EachEffect(fxs, [](platform::ParticleSystem& fx) { fx.Play(true); });
}

void ExtensionUtility::Stop(const std::vector<platform::ParticleSystem*>* fxs) {
    EachEffect(fxs, [](platform::ParticleSystem& fx) {
        fx.Stop(true, platform::ParticleSystemStopBehavior::StopEmitting);
    });
}

void ExtensionUtility::StopAndClear(const std::vector<platform::ParticleSystem*>* fxs) {
    EachEffect(fxs, [](platform::ParticleSystem& fx) {
        fx.Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
    });
}

void ExtensionUtility::DisablePlayOnAwake(const std::vector<platform::ParticleSystem*>* fxs) {
    EachEffect(fxs, [](platform::ParticleSystem& fx) { fx.settings.playOnAwake = false; });
}

void ExtensionUtility::SetColor(platform::RenderTexture* renderTexture, platform::Color color) {
    if (!renderTexture || renderTexture->IsDestroyed()) return;
    platform::RenderTexture* previous = platform::RenderTexture::Active();
    platform::RenderTexture::SetActive(renderTexture);
    renderTexture->Clear(true, true, color);
    platform::RenderTexture::SetActive(previous);
}

}  // namespace hitch
