#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hitch::platform {

class Button;
class GameObject;
class RectTransform;
class Transform;

/// The developer console on screen: a canvas over everything with a title and a scroll view
/// (drag it, or turn the mouse wheel over it) of one row per registered action, in
/// registration order, then a close row. A tap runs the row's action. The rows follow the
/// actions as they are registered and removed. Made and removed by DebugConsole when it
/// opens and closes.
///
/// By itself the panel makes one row object per entry. A list binder (the game installs a
/// recycling list) may take the rows over: it makes rows with MakeRow, fills them with
/// ShowEntry and hears of changed entries through onEntriesChanged.
class DebugConsolePanel final : public Component {
public:
    static constexpr int SortingOrder = 30000;  ///< above every form
    static constexpr const char* CloseLabel = "Close";
    // Canvas units of the 1080 × 1920 reference screen.
    static constexpr float Margin = 40;
    static constexpr float RowHeight = 120;
    static constexpr float RowGap = 20;

    using ListBinder = std::function<void(DebugConsolePanel&)>;
    /// Called on every new panel once its scroll view exists; empty for the plain list.
    static void SetListBinder(ListBinder binder);

    /// Makes the panel's object in the active scene.
    static DebugConsolePanel* Create();

    void Awake() override;
    void Update() override;

    /// Labels of the entries: the actions, then CloseLabel.
    const std::vector<std::string>& EntryLabels() const { return entries_; }
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    /// The scroll view's viewport and its moving content.
    RectTransform* Viewport() const { return viewport_; }
    RectTransform* Content() const { return content_; }
    /// A pressable row under `parent`, pinned to its top edge, as wide as it less the margins.
    GameObject* MakeRow(Transform* parent);
    /// Makes `row` show entry `index` and run it when tapped.
    void ShowEntry(GameObject* row, int index);
    /// Set by a list binder: the entries changed (the panel then leaves the rows to it).
    std::function<void()> onEntriesChanged;

    /// Labels of the rows shown (active), top to bottom.
    std::vector<std::string> RowLabels() const;
    /// The button of a shown row by its label, or null.
    Button* FindRow(const std::string& label) const;

private:
    void ReadEntries();
    void Rebuild();

    RectTransform* viewport_ = nullptr;
    RectTransform* content_ = nullptr;
    std::vector<std::string> shownActions_;
    std::vector<std::string> entries_;
    std::vector<Ref<GameObject>> ownRows_;
};

}  // namespace hitch::platform
