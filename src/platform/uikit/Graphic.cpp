/*
 * Gives UI elements their default look, one quad over the whole rectangle in the element's colour,
 * and finds the canvas they belong to.
 */
#include "platform/uikit/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"

namespace hitch::platform {

RectTransform* Graphic::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    // The search starts at the graphic's own object and passes over disabled canvases to an
    // enabled one further up.
    for (Transform* t = GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->Enabled()) return c;
    return nullptr;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    UIVertex v;
    v.color = color_;
    AddRectQuad(vh, rt->GetRect(), Rect{0, 0, 1, 1}, v);
}

// `corner` is a template: all four vertices copy its colour and other fields, and only position
// and uv0 are replaced.
void Graphic::AddRectQuad(VertexHelper& vh, const Rect& r, const Rect& uv, const UIVertex& corner) {
    UIVertex bl = corner, tl = corner, tr = corner, br = corner;
    bl.position = {r.xMin(), r.yMin(), 0};
    tl.position = {r.xMin(), r.yMax(), 0};
    tr.position = {r.xMax(), r.yMax(), 0};
    br.position = {r.xMax(), r.yMin(), 0};
    bl.uv0 = {uv.xMin(), uv.yMin()};
    tl.uv0 = {uv.xMin(), uv.yMax()};
    tr.uv0 = {uv.xMax(), uv.yMax()};
    br.uv0 = {uv.xMax(), uv.yMin()};
    vh.AddQuad(bl, tl, tr, br);
}

}  // namespace hitch::platform
