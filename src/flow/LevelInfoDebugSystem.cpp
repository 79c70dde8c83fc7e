/*
 * Draws a small two-line text over the game and refreshes it every frame. Attaching builds a
 * canvas of its own with one label, and updating samples the timer and the truck into two fields
 * that ReadOut formats. Detaching destroys the canvas.
 */
#include "flow/LevelInfoDebugSystem.h"

#include <cstdio>

#include "flow/LevelCarSystem.h"
#include "flow/LevelTimerSystem.h"
#include "platform/core/GameObject.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/Font.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarSpeedUpdater.h"

namespace hitch {

using namespace platform;

namespace {
constexpr int kSortingOrder = 29000;  // over the forms, under the developer console
}  // namespace

void LevelInfoDebugSystem::OnSystemAttached() {
    GameObject* root = GameObject::Create<RectTransform>("LevelInfoDebug");
    root->AddComponent<CanvasScaler>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(kSortingOrder);
    canvas->UpdateLayout();

    GameObject* label = GameObject::Create<RectTransform>("ReadOut", root->GetTransform());
    auto* rt = static_cast<RectTransform*>(label->GetTransform());
    // Anchors and pivot all sit at the top left, so the offset (30, -30) puts the label's corner
    // 30 units in and 30 down; the box then reaches to 670 across and 170 down.
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({640, 140});
    rt->SetAnchoredPosition({30, -30});
    auto* text = label->AddComponent<Text>();
    text->SetFont(Font::Default());
    text->fontSize = 44;
    text->lineSpacing = 1.2f;
    text->wrap = false;
    text->SetColor({1, 1, 0.4f, 1});
    // Lets touches pass through to the forms underneath.
    text->SetRaycastTarget(false);
    text->SetText(ReadOut());
    readOutObject = root;
    style = text;
}

void LevelInfoDebugSystem::OnSystemDetached() {
    // The label is a child of this root and goes with it.
    Object::Destroy(readOutObject.Get());
    readOutObject.Reset();
    style.Reset();
}

void LevelInfoDebugSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    SystemBase::OnUpdate(elapseSeconds, realElapseSeconds);
    // Timer and truck are looked up anew each frame, because levels create and remove them while
    // this system stays attached.
    if (LevelTimerSystem* timer = LevelTimerSystem::Current()) levelTime = timer->RealRacingSeconds();
    if (LevelCarSystem* cars = LevelCarSystem::Current())
        if (CarEntity* truck = cars->CarEntity())
            if (auto* speed = truck->GetComponent<CarSpeedUpdater>(CarSpeedUpdater::ClassId());
                speed && speed->Available())
                truckSpeed = speed->Speed();
    if (Text* text = style.Get()) text->SetText(ReadOut());
}

std::string LevelInfoDebugSystem::ReadOut() const {
    // A time of 12.34 and a speed of 5.67 read "Time 12.3 s" and "Speed 5.7 m/s". Text beyond the
    // buffer would be cut off, not overrun it.
    char line[96];
    std::snprintf(line, sizeof line, "Time %.1f s\nSpeed %.1f m/s", static_cast<double>(levelTime),
                  static_cast<double>(truckSpeed));
    return line;
}

}  // namespace hitch
