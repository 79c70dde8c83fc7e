#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace hitch::platform {

/// One vertex of a UI mesh. `shape` tells the UI shader what to draw over uv0: x is the
/// procedural shape (0 = the texture), y and z its parameters, w the quad's aspect (w / h).
struct UIVertex {
    Vector3 position;  ///< local to the graphic's rectangle, canvas units
    Color color = Color::white();
    Vector2 uv0;
    Vector2 uv1;
    Vector4 shape;
};

/// The mesh a graphic builds: vertices and triangles (three indices each).
class VertexHelper {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int CurrentVertCount() const { return static_cast<int>(vertices_.size()); }
    int CurrentIndexCount() const { return static_cast<int>(indices_.size()); }
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(static_cast<uint32_t>(a));
        indices_.push_back(static_cast<uint32_t>(b));
        indices_.push_back(static_cast<uint32_t>(c));
    }
    /// Four vertices (bottom-left, top-left, top-right, bottom-right) and two triangles.
    void AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br);
    UIVertex& Vertex(int i) { return vertices_.at(static_cast<size_t>(i)); }
    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace hitch::platform
