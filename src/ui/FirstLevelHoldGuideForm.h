#pragma once
#include "platform/async/RoutineRunner.h"
#include "platform/framework/EventSubscription.h"
#include "platform/math/Vector3.h"
#include "ui/FormRegistration.h"
#include "ui/GameUIFormLogic.h"
#include "ui/UiDepth.h"

namespace hitch::platform {
class FieldReader;
class EventArgs;
class GameObject;
class Image;
}  // namespace hitch::platform

namespace hitch {

/// First level, before play: a moving hand asks the player to press and hold the steering
/// wheel. When the wheel is held the hand fades out and the form closes itself. While the home
/// form is up its own hint and hand ask the same, so the guide's prompt and hand wait hidden.
class FirstLevelHoldGuideForm final : public GameUIFormLogic {
public:
    static void Read(FirstLevelHoldGuideForm& component, platform::FieldReader& reader);

    static int UniqueId() {
        return FormTypeOf<FirstLevelHoldGuideForm>("FirstLevelHoldGuideForm", UiDepth::Guide);
    }
    int FormType() const override { return UniqueId(); }

    static constexpr float FadeOutDuration = 0.8f;  ///< seconds, scaled

    platform::GameObject* contentRoot = nullptr;  ///< the prompt and the hand
    platform::Transform* handRoot = nullptr;
    platform::Image* handImage = nullptr;
    platform::Vector3 handInitialLocalPosition;
    platform::RoutineHandle closeCoroutine;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void OnHoldDownSteerWheel(void* sender, platform::EventArgs& e);
    platform::Routine CloseRoutine();
    void ShowContentUnlessHomeIsUp();

    platform::EventSubscription holdDown;
};

}  // namespace hitch
