// One frame of the race-normal camera: the six controllers' passes and the brain blending the
// mixing camera's two children, on the real "Camera/GameCamera" template, with the target
// driven in a circle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "../AllocationCounter.h"
#include "../BenchApp.h"
#include "camera/CameraBehaviourRaceNormal.h"
#include "camera/CameraComponents.h"
#include "camera/CameraEntity.h"
#include "camera/CameraTargetUpdaterRaceNormal.h"
#include "camera/CameraVirtualCameraSwitcher.h"
#include "camera/RaceNormalCameraMixer.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCameraComponents.h"
#include "runtime/LightweightMonoManager.h"

using namespace hitch;
using namespace hitch::platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Owns only the application. The other pointers lead to objects living in it and are of no use
// after Shutdown.
struct CameraRig {
    std::unique_ptr<Application> app;
    LightweightMonoManager* manager = nullptr;
    CameraEntity* camera = nullptr;
    Transform* target = nullptr;
    float angle = 0;

    // The order matters: component types are registered and the asset root is set before the
    // prefab is loaded, and the camera is initialised and shown before its controllers are added.
    CameraRig() {
        app = hitch::bench::StartBenchApp();
        Physics::RegisterComponents();
        RenderSystem::RegisterComponents();
        RegisterVirtualCameraComponents();
        CameraComponents::Register();
        AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
        manager = GameObject::Create("Managers")->AddComponent<LightweightMonoManager>();
        camera = ObjectLoader::InstantiatePrefab("Assets/Game/Entity/Camera/GameCamera.prefab")
                     ->GetComponent<CameraEntity>();
        camera->OnInit({});
        camera->OnShow({});
        camera->AddComponent(MakeLightweightComponent<CameraTargetUpdaterRaceNormal>());
        camera->AddComponent(MakeLightweightComponent<CameraVirtualCameraSwitcher>());
        camera->AddComponent(MakeLightweightComponent<CameraBehaviourRaceNormal>());
        // The target comes from the updater added just above, so this lookup has to follow that
        // AddComponent.
        target = camera->GetComponent<CameraTargetUpdater>(CameraTargetUpdater::ClassId())->Target();
        // Two seconds of driving, 16 m or 0.4 radians along the circle, before anything is
        // counted.
        for (int i = 0; i < 120; ++i) Frame();
    }
    ~CameraRig() { app->Shutdown(); }
    /// Moves the target along a circle of 40 m at 8 m/s, then the frame's camera work.
    void Frame() {
        // Speed over radius is 0.2 radians per second, about 0.0033 per frame, so a lap takes some
        // 1885 frames.
        angle += 8.0f / 40.0f * kFrame;
        // The factor turns radians into degrees. The yaw runs against the angle so that a target
        // facing +z looks along its path: at angle 0 it stands at x = 40 and moves towards +z.
        target->SetPositionAndRotation({40 * std::cos(angle), 0, 40 * std::sin(angle)},
                                       Quaternion::Euler(0, -angle * 57.29578f, 0));
        // The brain comes last, so it blends what the controllers have set in this frame's two
        // passes.
        manager->RunUpdate(kFrame, kFrame);
        manager->RunLateUpdate(kFrame, kFrame);
        camera->CineBrain()->ManualUpdate();
    }
};

void BM_CameraRigFrame(benchmark::State& state) {
    CameraRig rig;
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Only allocations made inside Frame() are added up. The step below lies outside this
        // count but inside the measured time.
        const uint64_t a0 = hitch::bench::AllocationCount();
        rig.Frame();
        allocations += hitch::bench::AllocationCount() - a0;
        rig.app->Step();  // next frame: the brain advances time once per frame
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_CameraRigFrame)->Unit(benchmark::kMicrosecond);
