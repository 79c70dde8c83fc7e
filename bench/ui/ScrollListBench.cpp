// The recycling list's per-frame work: a 10,000-row list scrolled one screen a frame, down
// to the end and back, with the row objects pooled once the first pass has made them. Each
// iteration is a whole headless frame of an otherwise empty scene, the loop included.
#include <benchmark/benchmark.h>

#include "../AllocationCounter.h"
#include "../BenchApp.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "ui/ScrollListEnhancement.h"

using namespace hitch;
using namespace hitch::platform;

namespace {

class BenchRow final : public Component, public ScrollListEnhancement::IItem {
public:
    RectTransform* RootRectTransform() override { return static_cast<RectTransform*>(GetTransform()); }
    int index = -1;
};

}  // namespace

static void BM_ScrollListOneScreenPerFrame(benchmark::State& state) {
    const auto app = hitch::bench::StartBenchApp();
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* view = GameObject::Create<RectTransform>("View", canvas->GetTransform());
    auto* viewRect = static_cast<RectTransform*>(view->GetTransform());
    viewRect->SetSizeDelta({1000, 1200});
    GameObject* content = GameObject::Create<RectTransform>("Content", view->GetTransform());
    auto* contentRect = static_cast<RectTransform*>(content->GetTransform());
    contentRect->SetAnchorMin({0, 1});
    contentRect->SetAnchorMax({0, 1});
    contentRect->SetPivot({0, 1});
    auto* list = view->AddComponent<ScrollListEnhancement>();
    list->itemSize = {1000, 120};
    list->space = 20;
    list->padding = {20, 20, 20, 20};
    list->scrollViewRoot = viewRect;
    list->scrollContentRoot = contentRect;
    list->copyTemplate = [](RectTransform*, RectTransform* parent) {
        // A row as lists have them: a background and a label.
        GameObject* go = GameObject::Create<RectTransform>("Row", parent);
        go->AddComponent<Image>();
        GameObject::Create<RectTransform>("Label", go->GetTransform())->AddComponent<Text>()->SetText("Row");
        go->AddComponent<BenchRow>();
        return go;
    };
    list->BindCallback(
        nullptr, [](ScrollListEnhancement::IItem* item, int i) { static_cast<BenchRow*>(item)->index = i; },
        [](ScrollListEnhancement::IItem* item, int) { static_cast<BenchRow*>(item)->index = -1; });
    list->RefreshItemCount(10000);
    const float bottom = contentRect->SizeDelta().y - 1200;
    float y = 0, direction = 1;
    auto frame = [&] {
        y += direction * 1200;
        if (y > bottom) y = bottom, direction = -1;
        if (y < 0) y = 0, direction = 1;
        contentRect->SetAnchoredPosition({0, y});
        app->Step();  // the list follows the content in its update
    };
    for (int i = 0; i < 2400; ++i) frame();  // warm: down and back once, every row count seen
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        frame();
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["rows made"] = list->CreatedItemCount();
}
BENCHMARK(BM_ScrollListOneScreenPerFrame)->Unit(benchmark::kMicrosecond);
