#include "platform/uikit/RawImage.h"

#include "platform/uikit/RectTransform.h"

namespace hitch::platform {

void RawImage::OnPopulateMesh(VertexHelper& vh) {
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
    bl.uv0 = {uvRect.xMin(), uvRect.yMin()};
    tl.uv0 = {uvRect.xMin(), uvRect.yMax()};
    tr.uv0 = {uvRect.xMax(), uvRect.yMax()};
    br.uv0 = {uvRect.xMax(), uvRect.yMin()};
    vh.AddQuad(bl, tl, tr, br);
}

}  // namespace hitch::platform
