/*
 * Registers lights as they are enabled and picks the main one by scanning that list. ActiveLights
 * returns the live list itself, so enabling or disabling a light while looping over it invalidates
 * the loop.
 */
#include "platform/render/Light.h"

#include <algorithm>

namespace hitch::platform {

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

Light::~Light() {
    std::erase(Lights(), this);
}

void Light::OnEnable() {
    auto& list = Lights();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Light::OnDisable() {
    std::erase(Lights(), this);
}

const std::vector<Light*>& Light::ActiveLights() {
    return Lights();
}

Light* Light::MainLight() {
    Light* best = nullptr;
    // Starting below zero lets a light of zero intensity still be chosen; on a tie the earlier
    // enabled one stays.
    float bestValue = -1;
    for (Light* l : Lights()) {
        if (l->type_ != LightType::Directional || l->IsDestroyed()) continue;
        const float value = l->intensity_ * l->color_.grayscale();
        if (value > bestValue) {
            bestValue = value;
            best = l;
        }
    }
    return best;
}

}  // namespace hitch::platform
