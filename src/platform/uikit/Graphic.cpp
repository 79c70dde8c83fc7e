#include "platform/uikit/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"

namespace hitch::platform {

RectTransform* Graphic::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    for (Transform* t = GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->Enabled()) return c;
    return nullptr;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const Rect r = rt->GetRect();
    UIVertex v;
    v.color = color_;
    UIVertex bl = v, tl = v, tr = v, br = v;
    bl.position = {r.xMin(), r.yMin(), 0};
    tl.position = {r.xMin(), r.yMax(), 0};
    tr.position = {r.xMax(), r.yMax(), 0};
    br.position = {r.xMax(), r.yMin(), 0};
    bl.uv0 = {0, 0};
    tl.uv0 = {0, 1};
    tr.uv0 = {1, 1};
    br.uv0 = {1, 0};
    vh.AddQuad(bl, tl, tr, br);
}

}  // namespace hitch::platform
