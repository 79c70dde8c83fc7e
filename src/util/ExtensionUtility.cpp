#include "util/ExtensionUtility.h"

#include <stdexcept>

#include "platform/physics/Collider.h"
#include "platform/uikit/Graphic.h"

namespace hitch {

void ExtensionUtility::SetAlpha(platform::Graphic* graphic, float a) {
    if (!graphic) return;
    platform::Color c = graphic->GetColor();
    c.a = a;
    graphic->SetColor(c);
}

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

}  // namespace hitch
