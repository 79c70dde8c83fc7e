#pragma once
#include "platform/uikit/Graphic.h"

namespace hitch::platform {
class FieldReader;
}  // namespace hitch::platform

namespace hitch {

/// An invisible graphic that only catches pointer input.
class EmptyButton final : public platform::Graphic {
public:
    static void Read(EmptyButton& component, platform::FieldReader& reader);

    /// Its rectangle is the touch area, whatever its colour.
    bool IsVisibleToRaycast() const override { return true; }

protected:
    void OnPopulateMesh(platform::VertexHelper& vh) override { vh.Clear(); }
};

}  // namespace hitch
