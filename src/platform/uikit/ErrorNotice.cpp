/*
 * Builds a small overlay canvas with a coloured strip and two text lines, and keeps a handle to
 * its root in one static state. Show removes the strip that is up before it builds another, so at
 * most one is tracked. All access to the state goes through S(), which ties it to the current
 * application.
 */
#include "platform/uikit/ErrorNotice.h"

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/MessageText.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Screen.h"

namespace hitch::platform {

namespace {

struct State {
    const Application* app = nullptr;  // a new application starts without the strip
    Ref<GameObject> root;
    std::string detail;
};

State& S() {
    static State s;
    // Compared on each access, so a root or detail stored under a different application is dropped
    // before anyone reads it.
    if (s.app != Application::Current()) s = State(), s.app = Application::Current();
    return s;
}

// Canvas units of the 1080 × 1920 reference screen.
constexpr float kHeight = 260;
constexpr float kTitleSize = 48;
constexpr float kDetailSize = 34;

}  // namespace

void ErrorNotice::Show(const std::string& title, const std::string& detail) {
    // Logged before the application check below, so the error is on record even when there is
    // nothing to draw it in.
    Debug::LogError(title + ": " + detail);
    State& s = S();
    Hide();
    if (!Application::Current()) return;
    s.detail = detail;
    GameObject* root = GameObject::Create<RectTransform>("ErrorNotice");
    s.root = root;
    // Added before the canvas, which looks for a scaler on its own object whenever it works out
    // its scale factor.
    root->AddComponent<CanvasScaler>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(SortingOrder);
    // The render mode has just changed and the canvas height is read next, so the layout cannot
    // wait for the frame's own pass.
    canvas->UpdateLayout();
    // Below a notch or punch-hole bar, as the game's own top bar.
    const float canvasHeight = static_cast<RectTransform*>(root->GetTransform())->GetRect().height;
    const float screenHeight = static_cast<float>(Screen::Height());
    const Rect safe = Screen::SafeArea();
    // The gap above the safe area, turned from pixels into canvas units. On a 1440 × 3200 screen
    // the canvas is 2400 units high, so a gap of 120 pixels becomes 120 × 2400 / 3200 = 90 units.
    const float inset =
        screenHeight > 0 ? (screenHeight - safe.y - safe.height) * canvasHeight / screenHeight : 0;
    GameObject* strip = GameObject::Create<RectTransform>("Strip", root->GetTransform());
    auto* rt = static_cast<RectTransform*>(strip->GetTransform());
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    // Offsets run down from the top edge: with an inset of 90 the strip spans −90 to −350.
    rt->SetOffsetMin({0, -inset - kHeight});
    rt->SetOffsetMax({0, -inset});
    auto* back = strip->AddComponent<Image>();
    back->SetColor({0.45f, 0.08f, 0.08f, 0.92f});
    back->SetRaycastTarget(false);  // touches go through to the game
    MessageText::AddLine(strip->GetTransform(), title, 30, 70, kTitleSize, {1, 0.9f, 0.4f, 1});
    MessageText::AddLine(strip->GetTransform(), MessageText::BreakLongWords(detail), 105, kHeight - 115,
                         kDetailSize, {1, 1, 1, 1});
}

void ErrorNotice::Hide() {
    State& s = S();
    if (GameObject* root = s.root.Get()) Object::Destroy(root);
    // Dropping the handle here makes Shown false at once, without relying on when the object
    // really goes.
    s.root.Reset();
    s.detail.clear();
}

bool ErrorNotice::Shown() {
    return static_cast<bool>(S().root);
}

const std::string& ErrorNotice::Detail() {
    return S().detail;
}

}  // namespace hitch::platform
