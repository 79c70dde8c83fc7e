#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace hitch::platform {
class FieldReader;
class Image;
class Text;
}  // namespace hitch::platform

namespace hitch {

/// Grays a set of images (with the shared gray material) and texts (their recorded colour's
/// luma), and restores them.
class UIGrayHandler final : public platform::Component {
public:
    static void Read(UIGrayHandler& component, platform::FieldReader& reader);

    std::vector<platform::Image*> images;
    std::vector<platform::Text*> tmpTexts;
    const std::vector<platform::Image*>& Images() const { return images; }
    const std::vector<platform::Text*>& TMPTexts() const { return tmpTexts; }

    /// Records the texts' colours.
    void Awake() override;
    void SetGray(bool isGray);
    /// (L, L, L, a) with the BT.601 luma of c.
    static platform::Color GrayOf(platform::Color c);

private:
    std::vector<platform::Color> originTextColors;
};

}  // namespace hitch
