/*
 * Builds the quad an Image draws. The sprite supplies the uv region and shape values, and the
 * graphic's colour tints the result; without a sprite the full 0 to 1 uv range and a default shape
 * are used.
 */
#include "platform/uikit/Image.h"

#include "platform/render/Texture.h"
#include "platform/uikit/RectTransform.h"

namespace hitch::platform {

std::shared_ptr<Texture> Image::MainTexture() const {
    return sprite_ && sprite_->shape == SpriteShape::Texture ? sprite_->texture : nullptr;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Rect r = rt->GetRect();
    Rect uv{0, 0, 1, 1};
    Vector4 shape;
    if (sprite_) {
        uv = sprite_->uvRect;
        // The last value is the rectangle's width over height, with 1 standing in for a zero
        // height to avoid the division.
        shape = {static_cast<float>(sprite_->shape), sprite_->param1, sprite_->param2,
                 r.height != 0 ? r.width / r.height : 1};
        if (preserveAspect && sprite_->shape == SpriteShape::Texture && sprite_->texture &&
            sprite_->texture->Height() > 0 && uv.height > 0 && r.height > 0) {
            const float spriteAspect =
                (sprite_->texture->Width() * uv.width) / (sprite_->texture->Height() * uv.height);
            const float rectAspect = r.width / r.height;
            // The limiting side keeps its length and the spare room is split by the pivot. A
            // 200x100 texture with full uv in a 100x100 rectangle has aspect 2 against 1, so h is
            // 50 and, with pivot y 0.5, the quad moves up by 25.
            if (spriteAspect > rectAspect) {
                const float h = r.width / spriteAspect;
                r = {r.x, r.y + (r.height - h) * rt->Pivot().y, r.width, h};
            } else {
                const float w = r.height * spriteAspect;
                r = {r.x + (r.width - w) * rt->Pivot().x, r.y, w, r.height};
            }
        }
    }
    UIVertex v;
    v.color = color_;
    v.shape = shape;
    AddRectQuad(vh, r, uv, v);
}

}  // namespace hitch::platform
