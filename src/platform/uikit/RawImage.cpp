/*
 * Draws one quad over the whole rectangle, tinted by the graphic's colour and mapped to the
 * texture through uvRect.
 */
#include "platform/uikit/RawImage.h"

#include "platform/uikit/RectTransform.h"

namespace hitch::platform {

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    UIVertex v;
    v.color = color_;
    AddRectQuad(vh, rt->GetRect(), uvRect, v);
}

}  // namespace hitch::platform
