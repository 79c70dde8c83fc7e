#pragma once
#include "ui/FormRegistration.h"
#include "ui/GameUIFormLogic.h"
#include "ui/UiDepth.h"

namespace hitch::platform {
class FieldReader;
class RectTransform;
}  // namespace hitch::platform

namespace hitch {

class ToggleButton;

/// Shown over a loaded level until the first touch: the title, the hint to hold the wheel,
/// the sound switch and, on the first screen of a desktop run, the driving keys.
class HomeForm final : public GameUIFormLogic {
public:
    static void Read(HomeForm& component, platform::FieldReader& reader);

    static int UniqueId() { return FormTypeOf<HomeForm>("HomeForm", UiDepth::Common); }
    int FormType() const override { return UniqueId(); }

    ToggleButton* soundToggle = nullptr;
    platform::RectTransform* keyHelpRoot = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    /// The key help shows on the first home screen of a run only; tests start runs anew.
    static void ResetKeyHelp();

private:
    void OnSoundClick();
    void ShowSound();
};

}  // namespace hitch
