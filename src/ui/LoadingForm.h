#pragma once
#include "ui/FormRegistration.h"
#include "ui/GameUIFormLogic.h"
#include "ui/UiDepth.h"

namespace hitch::platform {
class FieldReader;
class Text;
}  // namespace hitch::platform

namespace hitch {

/// Shows the loading percentage while a level loads.
class LoadingForm final : public GameUIFormLogic {
public:
    static void Read(LoadingForm& component, platform::FieldReader& reader);

    static int UniqueId() { return FormTypeOf<LoadingForm>("LoadingForm", UiDepth::Loading); }
    int FormType() const override { return UniqueId(); }

    platform::Text* progressText = nullptr;
    int CurrentProgress() const { return currentProgress; }
    /// The percentage last asked for, which a count-up is heading to.
    int TargetProgress() const { return targetProgress; }

    /// Shows p (clamped to 0–100) as "{0:00}%", at once or counting up over `duration` seconds.
    void UpdateProgress(int p, float duration);
    /// "05%", "70%", "100%".
    static std::string FormatProgress(int p);

    void OnOpen(const std::any& userData) override;

private:
    int currentProgress = 0;
    int targetProgress = 0;
};

}  // namespace hitch
