// The moving barriers and danger radars of a busy level: 10 bollards and 10 timed poles
// cycling, 10 radars, idle or with a vehicle inside. Per frame: the lightweight update and one
// fixed pass (the elements' own work), and, apart, the physics step that moves their bodies.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../AllocationCounter.h"
#include "../BenchApp.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tweens.h"
#include "runtime/LightweightMonoManager.h"
#include "runtime/SystemManager.h"
#include "scene/ElementDangerDistanceDetector.h"
#include "scene/SceneComponents.h"
#include "scene/SceneElementLiftableBollard.h"
#include "scene/SceneElementLiftingPole.h"
#include "scene/SceneElementSystem.h"

using namespace hitch;
using namespace hitch::platform;

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct BarrierLevel {
    std::unique_ptr<Application> app;
    LightweightMonoManager* manager = nullptr;
    std::vector<ElementDangerDistanceDetector*> radars;

    explicit BarrierLevel(int radarsWithVehicle) {
        app = hitch::bench::StartBenchApp();
        Physics::ResetSettings();
        Physics::RegisterComponents();
        RenderSystem::RegisterComponents();
        RegisterSceneComponents();
        AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
        GameObject* managers = GameObject::Create("Managers");
        manager = managers->AddComponent<LightweightMonoManager>();
        managers->AddComponent<SystemManager>();
        SceneElementSystem::Create();
        for (int i = 0; i < 10; ++i) {
            auto* b = Place("Assets/Game/Prop/LiftableBollard.prefab", {i * 12.0f, 0, 0})
                          ->GetComponent<SceneElementLiftableBollard>();
            b->stayDownTime = b->stayUpTime = 0.5f + 0.1f * i;  // out of step with each other
            b->OnAfterSceneLoad(b->SceneName());
            auto* p = Place("Assets/Game/Prop/LiftingPole.prefab", {i * 12.0f, 0, 20})
                          ->GetComponent<SceneElementLiftingPole>();
            p->stayDownTime = p->stayUpTime = 0.5f + 0.1f * i;
            p->OnAfterSceneLoad(p->SceneName());
            radars.push_back(Place("Assets/Game/Prop/DangerRadar.prefab", {i * 12.0f, 0, 40})
                                 ->GetComponent<ElementDangerDistanceDetector>());
        }
        // A truck and a trailer box inside the first radars.
        for (int i = 0; i < radarsWithVehicle; ++i)
            for (float dz : {2.5f, -3.0f}) {
                GameObject* go = GameObject::Create("Vehicle");
                go->SetLayer(ElementDangerDistanceDetector::kVehicleLayer);
                go->GetTransform()->SetPosition({i * 12.0f + 1.5f, 1, 40 + dz});
                go->AddComponent<BoxCollider>()->SetSize({2, 2, 4});
                radars[static_cast<size_t>(i)]->OnTriggerEnter(go->GetComponent<BoxCollider>());
            }
        for (int i = 0; i < 240; ++i) Frame(true);  // warm: every element has moved, buffers grown
    }
    ~BarrierLevel() {
        app->Shutdown();
        FrameworkServices::Shutdown();
        AsyncScheduler::CancelAll();
        Tweens::KillAll();
        Physics::ResetSettings();
    }
    static GameObject* Place(const char* prefab, Vector3 at) {
        GameObject* go = ObjectLoader::InstantiatePrefab(prefab);
        go->GetTransform()->SetPosition(at);
        return go;
    }
    void Elements() {
        manager->RunUpdate(kStep, kStep);
        manager->RunFixedUpdate(kStep, kStep);
    }
    void Frame(bool physics) {
        Elements();
        if (physics) Physics::Simulate(kStep);
    }
};

void Report(benchmark::State& state, uint64_t allocations) {
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// 20 timed barriers and 10 radars, the radars idle (no vehicle in any zone) or with a truck and
// a trailer inside `range(0)` of them.
void BM_SceneElementsFrame(benchmark::State& state) {
    BarrierLevel level(static_cast<int>(state.range(0)));
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) level.Elements();
    Report(state, bench::AllocationCount() - before);
}
BENCHMARK(BM_SceneElementsFrame)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The same frame with the physics step that moves the barriers' kinematic bodies.
void BM_SceneElementsFrameWithPhysics(benchmark::State& state) {
    BarrierLevel level(0);
    for (auto _ : state) level.Frame(true);
}
BENCHMARK(BM_SceneElementsFrameWithPhysics)->Unit(benchmark::kMicrosecond);

}  // namespace
