/*
 * Times one camera-brain update, and counts its heap allocations, in three states: the mixing
 * camera live, a single camera live, and a blend running. Each benchmark starts its own headless
 * application, which must be initialised before the Rig creates its objects. It then runs 120
 * untimed frames and notes the allocation count just before the timed loop. The frame index
 * carries on from the warm-up into that loop, so the motion has no jump. A timed frame includes
 * the setters in Frame as well as the brain.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "../AllocationCounter.h"
#include "../BenchTempDir.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/Composer.h"
#include "platform/vcam/ImpulseListener.h"
#include "platform/vcam/LookDownBody.h"
#include "platform/vcam/MixingCamera.h"
#include "platform/vcam/OrbitalFollow.h"
#include "platform/vcam/PerlinNoise.h"
#include "platform/vcam/VirtualCamera.h"

using namespace hitch::platform;

namespace {

AppConfig HeadlessConfig() {
    AppConfig c;
    c.headless = true;
    c.quiet = true;
    c.dataDir = hitch::bench::BenchTempDir("hitch-bench-data");
    return c;
}

// The race camera's shape: a mixing camera over a follow camera and a look-down camera.
struct Rig {
    Transform* target = nullptr;
    CameraBrain* brain = nullptr;
    MixingCamera* mixing = nullptr;
    VirtualCamera* follow = nullptr;
    OrbitalFollow* body = nullptr;
    VirtualCamera* single = nullptr;

    Rig() {
        target = GameObject::Create("camera target")->GetTransform();
        GameObject* engine = GameObject::Create("Main Camera");
        engine->AddComponent<Camera>();
        brain = engine->AddComponent<CameraBrain>();

        mixing = GameObject::Create("RaceNormal")->AddComponent<MixingCamera>();
        // Above the 10 of the single camera, so the mixing rig is live until a benchmark changes
        // one of the two priorities.
        mixing->SetPriority(100);
        follow = GameObject::Create("normalFollow", mixing->GetTransform())->AddComponent<VirtualCamera>();
        follow->SetFollow(target);
        follow->SetLookAt(target);
        body = follow->GetGameObject()->AddComponent<OrbitalFollow>();
        body->SetFollowOffset({0, 10, -15});
        follow->GetGameObject()->AddComponent<Composer>()->SetTrackedObjectOffset({0, 2, 2});
        follow->GetGameObject()->AddComponent<PerlinNoise>()->SetAmplitudeGain(1);
        follow->GetGameObject()->AddComponent<ImpulseListener>();

        auto* down = GameObject::Create("lookDown", mixing->GetTransform())->AddComponent<VirtualCamera>();
        down->SetFollow(target);
        down->GetGameObject()->AddComponent<LookDownBody>();
        down->GetGameObject()->AddComponent<PerlinNoise>()->SetAmplitudeGain(1);

        single = GameObject::Create("Evaluation")->AddComponent<VirtualCamera>();
        single->SetFollow(target);
        single->SetLookAt(target);
        single->GetGameObject()->AddComponent<OrbitalFollow>()->SetFollowOffset({6, 3, 6});
        single->GetGameObject()->AddComponent<Composer>();
        single->SetPriority(10);
    }

    // One frame: the clock moves, the truck drives a circle, the game sets its values, the brain runs.
    void Frame(int i) {
        auto& ts = TimeState::Get();
        // No main loop runs here and ManualUpdate takes no time step, so the clock is moved by
        // hand, before the brain runs. The fixed 1/60 s keeps the motion the same however fast the
        // benchmark goes.
        ts.frameCount++;
        ts.deltaTime = ts.unscaledDeltaTime = 1.0f / 60.0f;
        ts.time += ts.deltaTime;
        // 0.01 rad a frame on a radius of 30 is 0.3 units a frame, a full circle in about 628
        // frames. The added 90 degrees turn the target along its path: at i = 0 it stands at (0,
        // 0, 30) and moves towards +x.
        const float a = i * 0.01f;
        target->SetPositionAndRotation({30 * std::sin(a), 0, 30 * std::cos(a)},
                                       Quaternion::Euler(0, a * Mathf::Rad2Deg + 90, 0));
        // Swings between 0 and 1, so the two weights sum to 1 and the field of view stays within
        // 60 to 65; at i = 0, w is 0.5 and the view 62.5.
        const float w = 0.5f + 0.5f * std::sin(i * 0.003f);
        mixing->SetWeight(0, w);
        mixing->SetWeight(1, 1 - w);
        body->SetHeadingBias(20 * std::sin(i * 0.02f));
        follow->SetFieldOfView(60 + 5 * w);
        brain->ManualUpdate();
    }
};

void Report(benchmark::State& state, uint64_t allocationsBefore) {
    // Taken before state.counters is touched, because adding an entry to that map allocates too.
    const uint64_t allocations = hitch::bench::AllocationCount() - allocationsBefore;
    state.counters["allocs/update"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_BrainUpdateMixingTwoChildren(benchmark::State& state) {
    Application app(HeadlessConfig());
    app.Initialise();
    Rig rig;
    int i = 0;
    for (; i < 120; ++i) rig.Frame(i);  // warm up into steady state
    const uint64_t before = hitch::bench::AllocationCount();
    for (auto _ : state) rig.Frame(i++);
    Report(state, before);
}
BENCHMARK(BM_BrainUpdateMixingTwoChildren);

void BM_BrainUpdateSingleCamera(benchmark::State& state) {
    Application app(HeadlessConfig());
    app.Initialise();
    Rig rig;
    // Drops the mixing rig below the single camera's 10. The zero-length cut leaves no blend to
    // run in the timed frames.
    rig.mixing->SetPriority(0);
    rig.brain->SetDefaultBlend({BlendStyle::Cut, 0});
    int i = 0;
    for (; i < 120; ++i) rig.Frame(i);
    const uint64_t before = hitch::bench::AllocationCount();
    for (auto _ : state) rig.Frame(i++);
    Report(state, before);
}
BENCHMARK(BM_BrainUpdateSingleCamera);

// Blending back and forth between the mixing rig and a single camera, so a blend is always running.
void BM_BrainUpdateDuringBlend(benchmark::State& state) {
    Application app(HeadlessConfig());
    app.Initialise();
    Rig rig;
    // 1e7 seconds is about 600 million frames of 1/60 s, so one blend outlasts the whole run.
    rig.brain->SetDefaultBlend({BlendStyle::EaseInOut, 1e7f});
    int i = 0;
    for (; i < 120; ++i) rig.Frame(i);
    // 200 beats the mixing rig's 100. The extra frame lets the brain start the blend before the
    // allocation count is read, which keeps the cost of starting it out of the result.
    rig.single->SetPriority(200);
    rig.Frame(i++);
    const uint64_t before = hitch::bench::AllocationCount();
    for (auto _ : state) rig.Frame(i++);
    if (!rig.brain->IsBlending()) state.SkipWithError("the blend ended early");
    Report(state, before);
}
BENCHMARK(BM_BrainUpdateDuringBlend);

}  // namespace
