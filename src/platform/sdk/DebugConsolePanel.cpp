/*
 * Builds the console's canvas and fills its scroll view with one row per action and a last row
 * that closes the console. Create sets up the canvas and adds the component; Awake then builds the
 * view, reads the entries and hands the panel to the list binder if one is set. Update compares
 * the registered names with those last read and, when they differ, refreshes through
 * onEntriesChanged if it is set, otherwise through Rebuild. Rebuild gets its rows from MakeRow and
 * ShowEntry, and a tap on a row goes back to DebugConsole by label.
 */
#include "platform/sdk/DebugConsolePanel.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/sdk/DebugConsole.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectMask2D.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Text.h"

namespace hitch::platform {

namespace {

constexpr float kTitleHeight = 120;
constexpr float kFontSize = 52;

// One binder serves all panels. Awake reads it, so a change takes effect with the next panel and
// not in one already open.
DebugConsolePanel::ListBinder& Binder() {
    static DebugConsolePanel::ListBinder binder;
    return binder;
}

RectTransform* RectOf(GameObject* go) {
    return static_cast<RectTransform*>(go->GetTransform());
}

/// What a row shows: its entry, read when it is tapped.
class DebugConsoleRow final : public Component {
public:
    std::string label;
    // Stays -1 until ShowEntry fills the row; taps are ignored until then.
    int index = -1;
    Text* text = nullptr;
    Image* background = nullptr;
};

// Stretches `rt` across its parent's width, `height` tall, `top` below the parent's top edge.
void PlaceRow(RectTransform* rt, float top, float height) {
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0, 1});
    // With stretched anchors the width is relative to the parent's: a parent 1080 wide gives 1080
    // - 80 = 1000, from 40 to 1040.
    rt->SetSizeDelta({-2 * DebugConsolePanel::Margin, height});
    rt->SetAnchoredPosition({DebugConsolePanel::Margin, -top});
}

Text* AddLabel(Transform* parent, const std::string& label, TextAnchor alignment) {
    GameObject* go = GameObject::Create<RectTransform>("Label", parent);
    RectTransform* rt = RectOf(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({24, 0});
    rt->SetOffsetMax({-24, 0});
    auto* text = go->AddComponent<Text>();
    text->SetFont(Font::Default());  // carries the CJK fallback for names such as "清空存档"
    text->SetText(label);
    text->fontSize = kFontSize;
    text->alignment = alignment;
    text->wrap = false;
    // The label takes no touches, so they reach the row behind it.
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

void DebugConsolePanel::SetListBinder(ListBinder binder) {
    Binder() = std::move(binder);
}

DebugConsolePanel* DebugConsolePanel::Create() {
    GameObject* go = GameObject::Create<RectTransform>("DebugConsole");
    go->AddComponent<CanvasScaler>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(SortingOrder);
    canvas->UpdateLayout();  // the screen's size first: the rows are laid out against it
    return go->AddComponent<DebugConsolePanel>();
}

void DebugConsolePanel::Awake() {
    // The upper part of the screen, dimmed; it swallows the touches that land on it.
    GameObject* panel = GameObject::Create<RectTransform>("Panel", GetTransform());
    RectTransform* rt = RectOf(panel);
    // Covers the top 65 percent: on a canvas 1920 high that is 1248 units, of which the viewport
    // below the title gets 1248 - 160 = 1088.
    rt->SetAnchorMin({0, 0.35f});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    panel->AddComponent<Image>()->SetColor({0.05f, 0.05f, 0.08f, 0.88f});

    GameObject* title = GameObject::Create<RectTransform>("Title", panel->GetTransform());
    PlaceRow(RectOf(title), Margin, kTitleHeight);
    AddLabel(title->GetTransform(), "Debug console", TextAnchor::MiddleLeft)->SetColor({1, 0.85f, 0.3f, 1});

    // The scroll view: a clipped viewport under the title, its content pinned to the top.
    GameObject* view = GameObject::Create<RectTransform>("Actions", panel->GetTransform());
    viewport_ = RectOf(view);
    viewport_->SetAnchorMin({0, 0});
    viewport_->SetAnchorMax({1, 1});
    viewport_->SetOffsetMin({0, 0});
    viewport_->SetOffsetMax({0, -(Margin + kTitleHeight)});
    view->AddComponent<Image>()->SetColor(Color::clear());  // takes drags in the gaps between rows
    view->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create<RectTransform>("Content", view->GetTransform());
    content_ = RectOf(content);
    // Both anchors sit on the viewport's top left corner, so the size delta set in Rebuild is the
    // content's full size and it grows downwards.
    content_->SetAnchorMin({0, 1});
    content_->SetAnchorMax({0, 1});
    content_->SetPivot({0, 1});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content_;
    scroll->viewport = viewport_;
    scroll->scrollSensitivity = RowHeight + RowGap;

    // Read first so that the binder finds the entries filled in. A binder that sets
    // onEntriesChanged gets its first call right here, in place of the plain rows.
    ReadEntries();
    if (Binder()) Binder()(*this);
    if (onEntriesChanged)
        onEntriesChanged();
    else
        Rebuild();
}

void DebugConsolePanel::Update() {
    // Names are compared, not ids: an action removed and registered again under the same name and
    // in the same place causes no refresh, and its row still reaches it because taps look it up by
    // name.
    if (DebugConsole::ActionNames() == shownActions_) return;
    ReadEntries();
    if (onEntriesChanged)
        onEntriesChanged();
    else
        Rebuild();
}

void DebugConsolePanel::ReadEntries() {
    shownActions_ = DebugConsole::ActionNames();
    entries_ = shownActions_;
    // The close entry comes last, at the index equal to the number of actions; ShowEntry and the
    // tap handler rely on that.
    entries_.emplace_back(CloseLabel);
}

void DebugConsolePanel::Rebuild() {
    // A row may have been destroyed in the meantime, so each reference is tested first.
    for (Ref<GameObject>& row : ownRows_)
        if (row) Object::Destroy(row.Get());
    ownRows_.clear();
    const float width = viewport_->GetRect().width;
    for (int i = 0; i < EntryCount(); ++i) {
        GameObject* row = MakeRow(content_);
        // Rows start 140 units apart: row 2 lies 40 + 2 × 140 = 320 below the content's top.
        RectOf(row)->SetAnchoredPosition({Margin, -(Margin + static_cast<float>(i) * (RowHeight + RowGap))});
        ShowEntry(row, i);
        ownRows_.emplace_back(row);
    }
    const float n = static_cast<float>(EntryCount());
    // Three actions and the close row make four entries: 80 + 4 × 120 + 3 × 20 = 620 units high.
    content_->SetSizeDelta({width, 2 * Margin + n * RowHeight + std::max(0.0f, n - 1) * RowGap});
}

GameObject* DebugConsolePanel::MakeRow(Transform* parent) {
    GameObject* row = GameObject::Create<RectTransform>("Row", parent);
    PlaceRow(RectOf(row), 0, RowHeight);
    auto* entry = row->AddComponent<DebugConsoleRow>();
    entry->background = row->AddComponent<Image>();
    auto* button = row->AddComponent<Button>();
    button->SetTargetGraphic(entry->background);
    entry->text = AddLabel(row->GetTransform(), "", TextAnchor::MiddleLeft);
    // The listener reads the row's label and index at the time of the tap, so a row refilled with
    // another entry runs what it shows now.
    Ref<DebugConsoleRow> self(entry);
    button->OnClick().AddListener([self] {
        DebugConsoleRow* shown = self.Get();
        if (!shown || shown->index < 0) return;
        // The label alone does not decide, because an action may be called "Close" too. If that is
        // the sole action, index 0 runs it and index 1, equal to the action count, closes the
        // console.
        if (shown->label == CloseLabel &&
            shown->index == static_cast<int>(DebugConsole::ActionNames().size()))
            DebugConsole::SetOpen(false);
        else
            DebugConsole::RunAction(shown->label);
    });
    return row;
}

void DebugConsolePanel::ShowEntry(GameObject* row, int index) {
    auto* entry = row ? row->GetComponent<DebugConsoleRow>() : nullptr;
    // A row that did not come from MakeRow, or an index out of range, is left unchanged.
    if (!entry || index < 0 || index >= EntryCount()) return;
    const bool isClose = index == EntryCount() - 1;
    entry->index = index;
    entry->label = entries_[static_cast<size_t>(index)];
    row->SetName(entry->label);
    entry->text->SetText(entry->label);
    entry->background->SetColor(isClose ? Color{0.35f, 0.12f, 0.12f, 1} : Color{0.2f, 0.22f, 0.28f, 1});
}

std::vector<std::string> DebugConsolePanel::RowLabels() const {
    std::vector<std::pair<float, std::string>> rows;
    for (int i = 0; i < content_->ChildCount(); ++i) {
        GameObject* go = content_->GetChild(i)->GetGameObject();
        auto* entry = go->GetComponent<DebugConsoleRow>();
        if (go->ActiveSelf() && !go->IsDestroyed() && entry && entry->index >= 0)
            rows.emplace_back(-RectOf(go)->AnchoredPosition().y, entry->label);
    }
    // Child order need not be screen order, so rows are sorted by their distance from the top: a y
    // of -40 becomes 40 and comes before -180, which becomes 180.
    std::stable_sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> labels;
    for (auto& [top, label] : rows) labels.push_back(label);
    return labels;
}

Button* DebugConsolePanel::FindRow(const std::string& label) const {
    for (int i = 0; i < content_->ChildCount(); ++i) {
        GameObject* go = content_->GetChild(i)->GetGameObject();
        auto* entry = go->GetComponent<DebugConsoleRow>();
        if (go->ActiveSelf() && !go->IsDestroyed() && entry && entry->label == label)
            return go->GetComponent<Button>();
    }
    return nullptr;
}

}  // namespace hitch::platform
