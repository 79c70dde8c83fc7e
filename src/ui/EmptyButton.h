#pragma once
#include "platform/uikit/Graphic.h"

namespace hitch {

/// An invisible graphic that only catches pointer input.
class EmptyButton final : public platform::Graphic {
protected:
    void OnPopulateMesh(platform::VertexHelper& vh) override { vh.Clear(); }
};

}  // namespace hitch
