#pragma once
#include <functional>

#include "platform/async/Routine.h"
#include "ui/FormRegistration.h"
#include "ui/GameUIFormLogic.h"
#include "ui/UiDepth.h"

namespace hitch::platform {
class FieldReader;
class Button;
class RectTransform;
class Text;
}  // namespace hitch::platform

namespace hitch {

/// Ends a won level: title, coin panel and the button that collects the reward. The button
/// flies the coins into the coin counter (which credits them), then reports back and closes.
class VictoryForm final : public GameUIFormLogic {
public:
    static void Read(VictoryForm& component, platform::FieldReader& reader);

    struct OpenParameter {
        int gainCoinCount = 0;
        std::function<void()> onComplete;  ///< after the coins have been credited
    };

    static int UniqueId() { return FormTypeOf<VictoryForm>("VictoryForm", UiDepth::Common); }
    int FormType() const override { return UniqueId(); }

    static constexpr float GrowDuration = 0.4f;  ///< seconds per group

    platform::RectTransform* titleRoot = nullptr;
    platform::RectTransform* coinRoot = nullptr;
    platform::Button* gainCoinButton = nullptr;
    platform::Text* gainCoinButtonText = nullptr;
    OpenParameter openParameter;
    bool HasOpenParameter() const { return hasOpenParameter_; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    /// Enter (or a pad's A) presses the main button.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void OnGainCoinClick();
    platform::Routine OpenAnimationCoroutine();
    bool hasOpenParameter_ = false;
};

}  // namespace hitch
