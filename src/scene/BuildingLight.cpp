/*
 * Applies the configured on/off flag to the referenced object's light once, at start.
 */
#include "scene/BuildingLight.h"

#include "platform/core/FieldReader.h"
#include "platform/render/Light.h"

namespace hitch {

void BuildingLight::Start() {
    platform::GameObject* target = Lightobject.Get();
    // A missing object or light component is silently accepted.
    if (!target) return;
    if (auto* light = target->GetComponent<platform::Light>()) light->SetEnabled(Lighttoggle);
}

void BuildingLight::Read(BuildingLight& c, platform::FieldReader& r) {
    r.Read("Lighttoggle", c.Lighttoggle);
    r.ReadRef("Lightobject", c.Lightobject);
}

}  // namespace hitch
