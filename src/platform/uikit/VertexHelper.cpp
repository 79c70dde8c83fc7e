#include "platform/uikit/VertexHelper.h"

namespace hitch::platform {

void VertexHelper::AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
    const int start = CurrentVertCount();
    AddVert(bl);
    AddVert(tl);
    AddVert(tr);
    AddVert(br);
    // Clockwise seen from the camera (which looks along +z at the canvas).
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

}  // namespace hitch::platform
