#include "platform/uikit/StartupErrorScreen.h"

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"

namespace hitch::platform {

namespace {

struct State {
    const Application* app = nullptr;  // a new application starts without the screen
    bool shown = false;
    std::string detail;
};

State& S() {
    static State s;
    if (s.app != Application::Current()) s = State(), s.app = Application::Current();
    return s;
}

// Canvas units of the 1080 × 1920 reference screen.
constexpr float kMargin = 80;
constexpr float kDetailSize = 40;
// Characters of the detail font that surely fit on a line; the text wraps between words
// only, and a long file path is one word.
constexpr size_t kMaxWordLength = 36;

// Breaks words longer than a line after a '/' where possible, else anywhere (whole UTF-8
// characters).
std::string BreakLongWords(const std::string& text) {
    std::string out;
    size_t run = 0, lastSlash = std::string::npos;
    for (char ch : text) {
        const bool continuation = (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
        if (ch == ' ' || ch == '\n') {
            run = 0;
            lastSlash = std::string::npos;
        } else if (!continuation && run >= kMaxWordLength) {
            if (lastSlash != std::string::npos) {
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(lastSlash + 1), '\n');
                run = out.size() - (lastSlash + 2);
            } else {
                out += '\n';
                run = 0;
            }
            lastSlash = std::string::npos;
        }
        out += ch;
        if (!continuation && ch != ' ' && ch != '\n') ++run;
        if (ch == '/') lastSlash = out.size() - 1;
    }
    return out;
}

Text* AddText(Transform* parent, const std::string& text, float top, float height, float size, Color color) {
    GameObject* go = GameObject::Create<RectTransform>("Line", parent);
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetOffsetMin({kMargin, -top - height});
    rt->SetOffsetMax({-kMargin, -top});
    auto* label = go->AddComponent<Text>();
    label->SetFont(Font::Default());
    label->SetText(text);
    label->fontSize = size;
    label->alignment = TextAnchor::UpperLeft;
    label->wrap = true;
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

void StartupErrorScreen::Show(const std::string& what) {
    State& s = S();
    Debug::LogError(std::string(Title) + ": " + what);
    if (s.shown) return;
    s.shown = true;
    s.detail = what;
    if (Application::IsHeadless()) {
        // Nobody would see the screen: the run ends and says so in its exit status.
        Application::Quit(HeadlessExitCode);
    }
    if (!Application::Current()) return;
    GameObject* root = GameObject::Create<RectTransform>("StartupErrorScreen");
    root->AddComponent<CanvasScaler>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(SortingOrder);
    canvas->UpdateLayout();
    // Opaque, and a raycast target: the game below gets no touches.
    GameObject* back = GameObject::Create<RectTransform>("Background", root->GetTransform());
    auto* rt = static_cast<RectTransform*>(back->GetTransform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    back->AddComponent<Image>()->SetColor({0.08f, 0.08f, 0.1f, 1});
    AddText(back->GetTransform(), Title, 360, 160, 72, {1, 0.85f, 0.3f, 1});
    AddText(back->GetTransform(), BreakLongWords(what), 560, 760, kDetailSize, {1, 1, 1, 1});
    AddText(back->GetTransform(), Advice, 1380, 300, 44, {0.75f, 0.75f, 0.8f, 1});
}

bool StartupErrorScreen::Shown() {
    return S().shown;
}

const std::string& StartupErrorScreen::Detail() {
    return S().detail;
}

void StartupErrorScreen::Reset() {
    State& s = S();
    s = State();
    s.app = Application::Current();
}

}  // namespace hitch::platform
