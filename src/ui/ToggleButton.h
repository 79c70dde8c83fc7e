#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/uikit/UIEvent.h"

namespace hitch::platform {
class FieldReader;
class Button;
class Image;
struct Sprite;
}  // namespace hitch::platform

namespace hitch {

/// A button that shows an on or an off icon.
class ToggleButton final : public platform::Component {
public:
    static void Read(ToggleButton& component, platform::FieldReader& reader);

    platform::Button* button = nullptr;
    platform::Image* toggleIconImage = nullptr;
    std::shared_ptr<platform::Sprite> onSprite, offSprite;

    void On();
    void Off();
    platform::Image* ButtonImage() const;
    platform::UIEvent<>* OnClick() const;
};

}  // namespace hitch
