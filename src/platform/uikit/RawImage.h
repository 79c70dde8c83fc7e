#pragma once
#include <memory>

#include "platform/math/Rect.h"
#include "platform/uikit/Graphic.h"

namespace hitch::platform {

class FieldReader;

/// A graphic showing a whole texture (a render texture, for example) over its rectangle.
class RawImage final : public Graphic {
public:
    static void Read(RawImage& component, FieldReader& reader);

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
    Rect uvRect{0, 0, 1, 1};

    std::shared_ptr<Texture> MainTexture() const override { return texture_; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace hitch::platform
