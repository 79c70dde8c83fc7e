#pragma once
#include "ui/FormRegistration.h"
#include "ui/GameUIFormLogic.h"
#include "ui/UiDepth.h"

namespace hitch::platform {
class FieldReader;
class Image;
}  // namespace hitch::platform

namespace hitch {

/// The top layer: a full-screen black image for fades and a full-screen object that swallows
/// input. Opened once at start-up and left open.
class BlackForm final : public GameUIFormLogic {
public:
    static void Read(BlackForm& component, platform::FieldReader& reader);

    static int UniqueId() { return FormTypeOf<BlackForm>("BlackForm", UiDepth::Highest); }
    int FormType() const override { return UniqueId(); }

    platform::Image* blackImage = nullptr;
    platform::GameObject* block = nullptr;

    /// At once (duration ≤ 0) or fading in from the image's current colour.
    void ShowBlackMask(float duration);
    /// At once (only disables the image) or fading to transparent, then disabling it.
    void HideBlackMask(float duration);
    void EnableBlock(bool isEnable);

    void OnOpen(const std::any& userData) override;
};

}  // namespace hitch
