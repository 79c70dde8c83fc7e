#include "platform/sdk/DebugConsolePanel.h"

#include "platform/core/GameObject.h"
#include "platform/sdk/DebugConsole.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"

namespace hitch::platform {

namespace {

// Canvas units of the 1080 × 1920 reference screen.
constexpr float kMargin = 40;
constexpr float kTitleHeight = 120;
constexpr float kRowHeight = 120;
constexpr float kRowGap = 20;
constexpr float kFontSize = 52;

RectTransform* RectOf(GameObject* go) {
    return static_cast<RectTransform*>(go->GetTransform());
}

// Stretches `rt` across its parent's width, `height` tall, `top` below the parent's top edge.
void PlaceRow(RectTransform* rt, float top, float height) {
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetOffsetMin({kMargin, -top - height});
    rt->SetOffsetMax({-kMargin, -top});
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
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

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
    rt->SetAnchorMin({0, 0.35f});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    panel->AddComponent<Image>()->SetColor({0.05f, 0.05f, 0.08f, 0.88f});

    GameObject* title = GameObject::Create<RectTransform>("Title", panel->GetTransform());
    PlaceRow(RectOf(title), kMargin, kTitleHeight);
    AddLabel(title->GetTransform(), "Debug console", TextAnchor::MiddleLeft)->SetColor({1, 0.85f, 0.3f, 1});

    GameObject* list = GameObject::Create<RectTransform>("Actions", panel->GetTransform());
    list_ = RectOf(list);
    list_->SetAnchorMin({0, 0});
    list_->SetAnchorMax({1, 1});
    list_->SetOffsetMin({0, 0});
    list_->SetOffsetMax({0, -(kMargin + kTitleHeight)});
    Rebuild();
}

void DebugConsolePanel::Update() {
    if (DebugConsole::ActionNames() != shownActions_) Rebuild();
}

void DebugConsolePanel::Rebuild() {
    for (auto& [label, button] : rows_)
        if (button) Object::Destroy(button->GetGameObject());
    rows_.clear();
    shownActions_ = DebugConsole::ActionNames();
    int index = 0;
    for (const std::string& name : shownActions_) AddRow(name, index++, false);
    AddRow(CloseLabel, index, true);
}

void DebugConsolePanel::AddRow(const std::string& label, int index, bool isClose) {
    GameObject* row = GameObject::Create<RectTransform>(label, list_);
    PlaceRow(RectOf(row), kMargin + static_cast<float>(index) * (kRowHeight + kRowGap), kRowHeight);
    auto* background = row->AddComponent<Image>();
    background->SetColor(isClose ? Color{0.35f, 0.12f, 0.12f, 1} : Color{0.2f, 0.22f, 0.28f, 1});
    auto* button = row->AddComponent<Button>();
    button->SetTargetGraphic(background);
    AddLabel(row->GetTransform(), label, TextAnchor::MiddleLeft);
    if (isClose) {
        button->OnClick().AddListener([] { DebugConsole::SetOpen(false); });
    } else {
        button->OnClick().AddListener([label] { DebugConsole::RunAction(label); });
    }
    rows_.emplace_back(label, Ref<Button>(button));
}

std::vector<std::string> DebugConsolePanel::RowLabels() const {
    std::vector<std::string> labels;
    for (auto& [label, button] : rows_)
        if (button) labels.push_back(label);
    return labels;
}

Button* DebugConsolePanel::FindRow(const std::string& label) const {
    for (auto& [name, button] : rows_)
        if (name == label) return button.Get();
    return nullptr;
}

}  // namespace hitch::platform
