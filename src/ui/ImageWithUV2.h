#pragma once
#include "platform/uikit/Image.h"

namespace hitch::platform {
class FieldReader;
}  // namespace hitch::platform

namespace hitch {

/// An image whose quad also carries a 0–1 coordinate in its second uv channel.
class ImageWithUV2 final : public platform::Image {
public:
    static void Read(ImageWithUV2& component, platform::FieldReader& reader);

protected:
    void OnPopulateMesh(platform::VertexHelper& vh) override;
};

}  // namespace hitch
