#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/math/Color.h"
#include "ui/FormRegistration.h"
#include "ui/GameUIFormLogic.h"
#include "ui/UiDepth.h"

namespace hitch::platform {
class FieldReader;
class Image;
class RectTransform;
class Text;
}  // namespace hitch::platform

namespace hitch {

/// Asks the player for one to five stars. Four or five open the game's store page; fewer,
/// and cancelling, only close the form. Opened by its form type with no user data.
class AppScoreForm final : public GameUIFormLogic {
public:
    static void Read(AppScoreForm& component, platform::FieldReader& reader);

    static int UniqueId() { return FormTypeOf<AppScoreForm>("AppScoreForm", UiDepth::Common); }
    int FormType() const override { return UniqueId(); }

    static constexpr int StarCount = 5;
    static constexpr int LowestStoreRating = 4;   ///< stars from which the store page opens
    static constexpr float PopInDuration = 0.3f;  ///< seconds

    platform::RectTransform* windowRoot = nullptr;
    std::vector<platform::Image*> starImages;
    platform::Text* submitText = nullptr;
    platform::Text* cancelText = nullptr;
    platform::Color deActiveStarColor = platform::Color::white();
    platform::Color activeStarColor = platform::Color::white();
    int currentActiveStarCount = 0;

    /// Told the player's answer as the form closes: the stars submitted, or nothing for a
    /// cancel. Whoever opened the form sets it; every opening clears it.
    std::function<void(std::optional<int>)> onAnswered;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void SetActiveStarCount(int count);
    void Submit();
    void Cancel();
    /// The store page, except inside the editor and off Android. Returns whether it opened.
    static bool OpenStoreLink();

private:
    void Answer(std::optional<int> stars);
};

}  // namespace hitch
