#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hitch::platform {

class Button;
class RectTransform;

/// The developer console on screen: a canvas over everything with a title, one button per
/// registered action (in registration order) and a close button. A click runs the action.
/// The list follows the actions as they are registered and removed. Made and removed by
/// DebugConsole when it opens and closes.
class DebugConsolePanel final : public Component {
public:
    static constexpr int SortingOrder = 30000;  ///< above every form
    static constexpr const char* CloseLabel = "Close";

    /// Makes the panel's object in the active scene.
    static DebugConsolePanel* Create();

    void Awake() override;
    void Update() override;

    /// Labels of the action rows as shown, then CloseLabel.
    std::vector<std::string> RowLabels() const;
    /// The button of a row by its label, or null.
    Button* FindRow(const std::string& label) const;

private:
    void Rebuild();
    void AddRow(const std::string& label, int index, bool isClose);

    RectTransform* list_ = nullptr;
    std::vector<std::string> shownActions_;
    std::vector<std::pair<std::string, Ref<Button>>> rows_;
};

}  // namespace hitch::platform
