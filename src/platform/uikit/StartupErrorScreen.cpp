/*
 * Reports a fatal start failure once per application: it logs, records the detail, asks a headless
 * run to quit, and builds a canvas with an opaque backdrop and three text lines. All entry points
 * go through one static record, which starts afresh when the current application changes.
 */
#include "platform/uikit/StartupErrorScreen.h"

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/MessageText.h"
#include "platform/uikit/RectTransform.h"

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

constexpr float kDetailSize = 40;  // canvas units of the 1080 × 1920 reference screen

}  // namespace

void StartupErrorScreen::Show(const std::string& what) {
    State& s = S();
    Debug::LogError(std::string(Title) + ": " + what);
    if (s.shown) return;
    // Set before anything is built, so a second failure raised during the building only logs.
    s.shown = true;
    s.detail = what;
    if (Application::IsHeadless()) {
        // Nobody would see the screen: the run ends and says so in its exit status.
        Application::Quit(HeadlessExitCode);
    }
    // Without an application the failure is still logged and recorded, but there is nothing to
    // build objects in.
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
    // Anchors on the parent's corners with zero offsets make the backdrop fill the canvas at any
    // size.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    back->AddComponent<Image>()->SetColor({0.08f, 0.08f, 0.1f, 1});
    MessageText::AddLine(back->GetTransform(), Title, 360, 160, 72, {1, 0.85f, 0.3f, 1});
    // File paths can be long and hold no space to wrap at. Only the displayed text is broken up;
    // Detail() returns `what` unchanged.
    MessageText::AddLine(back->GetTransform(), MessageText::BreakLongWords(what), 560, 760, kDetailSize,
                         {1, 1, 1, 1});
    MessageText::AddLine(back->GetTransform(), Advice, 1380, 300, 44, {0.75f, 0.75f, 0.8f, 1});
}

bool StartupErrorScreen::Shown() {
    return S().shown;
}

const std::string& StartupErrorScreen::Detail() {
    return S().detail;
}

// Clears the record only: objects already built stay, and the next Show builds a new screen.
void StartupErrorScreen::Reset() {
    State& s = S();
    s = State();
    s.app = Application::Current();
}

}  // namespace hitch::platform
