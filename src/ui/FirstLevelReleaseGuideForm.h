#pragma once
#include "platform/async/Task.h"
#include "platform/math/Vector3.h"
#include "ui/FormRegistration.h"
#include "ui/GameUIFormLogic.h"
#include "ui/UiDepth.h"

namespace hitch::platform {
class EventArgs;
class FieldReader;
class Image;
}  // namespace hitch::platform

namespace hitch {

/// First level, in the release-guide area: freezes the game until the player lets go of
/// the steering wheel (not at all if no finger holds it), announces that the guide is
/// complete and closes.
class FirstLevelReleaseGuideForm final : public GameUIFormLogic {
public:
    static void Read(FirstLevelReleaseGuideForm& component, platform::FieldReader& reader);

    static int UniqueId() {
        return FormTypeOf<FirstLevelReleaseGuideForm>("FirstLevelReleaseGuideForm", UiDepth::Guide);
    }
    int FormType() const override { return UniqueId(); }

    platform::Transform* handRoot = nullptr;
    platform::Image* handImage = nullptr;
    platform::Vector3 handInitialLocalPosition;

    /// Time scale 0 until the wheel is released; then OnCarReleaseGuideCompleteEventArgs,
    /// time scale 1, and the form closes. With the wheel not held it completes at once.
    platform::Task<void> StartReleaseGuideAsync();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

private:
    void OnLoosenSteerWheel(void* sender, platform::EventArgs& e);
    static bool IsSteerWheelHeld();
    bool released_ = false;
};

}  // namespace hitch
