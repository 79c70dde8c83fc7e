#pragma once
#include <memory>

#include "platform/uikit/Graphic.h"
#include "platform/uikit/Sprite.h"

namespace hitch::platform {

class FieldReader;

/// A graphic showing a sprite (a texture region or a procedural shape) over its rectangle.
/// Without a sprite it is a plain coloured rectangle.
class Image : public Graphic {
public:
    static void Read(Image& component, FieldReader& reader);

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    /// Fits the sprite's aspect inside the rectangle (textures only).
    bool preserveAspect = false;

    std::shared_ptr<Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace hitch::platform
