#pragma once
#include <memory>

#include "platform/math/Vector2.h"

namespace hitch::platform {
class Mesh;
}

namespace hitch {

/// Mesh building helpers.
class MeshUtility {
public:
    /// A flat grid in the horizontal plane centred on the origin at `defaultHeight`:
    /// floor(size / vertexSpace) cells per axis, uv 0–1 across it.
    static std::shared_ptr<platform::Mesh> CreateQuad(platform::Vector2 gridSize, float vertexSpace,
                                                      float defaultHeight);
};

}  // namespace hitch
