#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/uikit/VertexHelper.h"

namespace hitch::platform {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Texture;

/// Something drawn on a canvas: a colour, an optional material (null: the default UI
/// material) and whether it takes pointer raycasts. Subclasses describe their look by
/// building a mesh in OnPopulateMesh; the base builds a plain quad over the rectangle.
class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    virtual void SetColor(Color c) { color_ = c; }
    /// The material set on this graphic; null means the default.
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform* GetRectTransform() const;
    /// The nearest enabled canvas above (or on) this object.
    Canvas* GetCanvas() const;
    /// Place in its canvas's drawing order, refreshed when the canvas collects its graphics.
    int Depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }

    /// Fills `vh` with this graphic's mesh in local rectangle space.
    void PopulateMesh(VertexHelper& vh) {
        vh.Clear();
        OnPopulateMesh(vh);
    }
    /// The texture the mesh samples (null: white).
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
    /// Whether the player can see it, so that it may be hit: a fully transparent graphic
    /// hits nothing. A graphic meant as an unseen touch area answers true.
    virtual bool IsVisibleToRaycast() const { return color_.a > 0; }
    /// Whether a point inside the rectangle counts as a hit (after the rectangle test).
    virtual bool Raycast(Vector2 /*screenPoint*/, Camera* /*eventCamera*/) const { return true; }

protected:
    virtual void OnPopulateMesh(VertexHelper& vh);
    /// Adds the quad over `rect` with texture coordinates `uv`, its corners copied from
    /// `corner` (colour, shape) but for position and uv.
    static void AddRectQuad(VertexHelper& vh, const Rect& rect, const Rect& uv, const UIVertex& corner);

    Color color_ = Color::white();
    std::shared_ptr<Material> material_;
    bool raycastTarget_ = true;
    int depth_ = -1;
};

}  // namespace hitch::platform
