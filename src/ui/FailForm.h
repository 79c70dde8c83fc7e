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
}  // namespace hitch::platform

namespace hitch {

/// Ends a failed level: a title and the retry button, which reports back and closes.
class FailForm final : public GameUIFormLogic {
public:
    static void Read(FailForm& component, platform::FieldReader& reader);

    struct OpenParameter {
        std::function<void()> onComplete;  ///< when retry is pressed
    };

    static int UniqueId() { return FormTypeOf<FailForm>("FailForm", UiDepth::Common); }
    int FormType() const override { return UniqueId(); }

    static constexpr float GrowDuration = 0.4f;  ///< seconds per group

    platform::RectTransform* titleRoot = nullptr;
    platform::Button* retryButton = nullptr;
    OpenParameter openParameter;
    bool HasOpenParameter() const { return hasOpenParameter_; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    /// Enter (or a pad's A) presses the main button.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    platform::Routine OpenAnimationCoroutine();
    bool hasOpenParameter_ = false;
};

}  // namespace hitch
