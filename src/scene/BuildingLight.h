#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace hitch::platform {
class FieldReader;
}

namespace hitch {

/// Switches the light of a lamp object on or off when the scene starts.
class BuildingLight : public platform::Component {
public:
    bool Lighttoggle = true;                          ///< light on
    platform::Ref<platform::GameObject> Lightobject;  ///< the object that carries the light

    void Start() override;
    static void Read(BuildingLight& component, platform::FieldReader& reader);
};

}  // namespace hitch
