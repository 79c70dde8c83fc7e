/*
 * Lets the base build the mesh, then writes uv1 on up to four leading vertices.
 */
#include "ui/ImageWithUV2.h"

namespace hitch {

void ImageWithUV2::OnPopulateMesh(platform::VertexHelper& vh) {
    platform::Image::OnPopulateMesh(vh);
    const platform::Vector2 uv2[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4 && i < vh.CurrentVertCount(); ++i) vh.Vertex(i).uv1 = uv2[i];
}

}  // namespace hitch
