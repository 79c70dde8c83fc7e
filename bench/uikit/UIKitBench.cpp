// UI figures: the event system's per-frame work with two fingers on a driving screen, and
// the mesh building of that screen's graphics (what the UI renderer does every frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "../BenchApp.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasScaler.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/EventTrigger.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"

using namespace hitch::platform;

namespace {

/// A canvas of `count` images in rows (plus a text), each with a drag listener.
Canvas* BuildScreen(int count) {
    GameObject* root = GameObject::Create<RectTransform>("Canvas");
    root->AddComponent<CanvasScaler>();
    auto* canvas = root->AddComponent<Canvas>();
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create<RectTransform>("Item", root->GetTransform());
        auto* rt = static_cast<RectTransform*>(go->GetTransform());
        rt->SetSizeDelta({120, 120});
        // Eight items to a row at a pitch of 130, which leaves gaps of 10 between the 120-wide
        // images. Item 10 is column 2, row 1, at (-220, -770).
        rt->SetAnchoredPosition(
            {-480.0f + static_cast<float>(i % 8) * 130, -900.0f + static_cast<float>(i / 8) * 130});
        auto* img = go->AddComponent<Image>();
        img->SetSprite(Sprite::Procedural(SpriteShape::RoundedRect, 0.2f));
        // The listener does nothing, so a drag costs its dispatch and no handler work.
        go->AddComponent<EventTrigger>()->AddEntry(EventTriggerType::Drag, [](PointerEventData&) {});
    }
    GameObject* label = GameObject::Create<RectTransform>("Label", root->GetTransform());
    static_cast<RectTransform*>(label->GetTransform())->SetSizeDelta({900, 140});
    label->AddComponent<Text>()->SetText("LEVEL 12");
    // Neither benchmark steps the app, so the layout is brought up to date here, before events or
    // meshes depend on it.
    canvas->UpdateLayout();
    return canvas;
}

}  // namespace

static void BM_EventSystemTwoFingers(benchmark::State& state) {
    const auto app = hitch::bench::StartBenchApp();
    BuildScreen(static_cast<int>(state.range(0)));
    auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // Both fingers go down before timing starts and are never released, so the loop measures moves
    // of held pointers.
    Input::QueuePointer({PointerEventType::Down, 1, {300, 400}});
    Input::QueuePointer({PointerEventType::Down, 2, {700, 500}});
    Input::BeginFrame();
    events->Process();
    float t = 0;
    for (auto _ : state) {
        // One radian per iteration, so the fingers keep moving: the first circles (300, 400) at
        // radius 40, the second slides between x = 660 and 740.
        t += 1;
        Input::QueuePointer({PointerEventType::Move, 1, {300 + 40 * std::sin(t), 400 + 40 * std::cos(t)}});
        Input::QueuePointer({PointerEventType::Move, 2, {700 - 40 * std::sin(t), 500}});
        Input::BeginFrame();
        events->Process();
    }
    // Two moves are queued per iteration, so the items figure counts pointer moves, not frames.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_EventSystemTwoFingers)->Arg(16)->Arg(64);

static void BM_UIMeshBuild(benchmark::State& state) {
    const auto app = hitch::bench::StartBenchApp();
    Canvas* canvas = BuildScreen(static_cast<int>(state.range(0)));
    VertexHelper vh;
    size_t vertices = 0;
    for (auto _ : state) {
        // Restarted each iteration, so the counter reports one frame's vertices however many
        // iterations run.
        vertices = 0;
        // Collecting the graphics is inside the timed loop, so the figure covers the canvas walk
        // as well as the mesh building.
        for (Graphic* g : canvas->CollectGraphics()) {
            g->PopulateMesh(vh);
            vertices += static_cast<size_t>(vh.CurrentVertCount());
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_UIMeshBuild)->Arg(16)->Arg(64);
