// Loading figures: a level scene through the object loader, the level table parser and the
// save record's JSON round trip.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "../BenchApp.h"
#include "data/LevelTable.h"
#include "data/PersistenceData.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "runtime/LightweightMonoManager.h"
#include "runtime/SystemManager.h"
#include "scene/SceneComponents.h"
#include "scene/SceneElementSystem.h"

using namespace hitch;
using namespace hitch::platform;

static void BM_LoadLevelScene(benchmark::State& state) {
    const auto app = hitch::bench::StartBenchApp();
    // The component types are registered before the loop, because the scene loader has to build
    // the objects that use them.
    Physics::RegisterComponents();
    RenderSystem::RegisterComponents();
    RegisterSceneComponents();
    AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<LightweightMonoManager>();
    managers->AddComponent<SystemManager>();
    SceneElementSystem::Create();
    // Read and parsed once, so the loop times the building of objects from the document, not the
    // disk or the JSON parser.
    nlohmann::json doc = AssetDatabase::ReadJson("Assets/Game/Scene/LevelScene/1.scene");
    for (auto _ : state) {
        Scene* scene = SceneManager::CreateScene("1");
        ObjectLoader::LoadScene(doc, "Assets/Game/Scene/LevelScene/1.scene", *scene);
        // Unloading and the step after it are kept off the clock. They still run each time, so
        // scenes do not pile up.
        state.PauseTiming();
        SceneManager::UnloadScene(scene);
        app->Step();
        state.ResumeTiming();
    }
    app->Shutdown();
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMicrosecond);

static void BM_ParseLevelTable(benchmark::State& state) {
    std::vector<uint8_t> bytes = {0xE8, 0x03, 0, 0};  // 1000 rows
    for (int id = 1; id <= 1000; ++id) {
        std::string name = "Landform/Landform_" + std::to_string(id % 7);
        // Six bytes precede each name: the id's low and high byte, two zeros, the name's length
        // and a zero. Row 1000 starts E8 03 00 00 13 00, followed by the 19 characters of
        // Landform/Landform_6. Only one byte of the length is written, so names must stay below
        // 256 characters.
        bytes.insert(bytes.end(), {uint8_t(id), uint8_t(id >> 8), 0, 0, uint8_t(name.size()), 0});
        bytes.insert(bytes.end(), name.begin(), name.end());
    }
    for (auto _ : state) LevelTable::Parse(bytes);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ParseLevelTable)->Unit(benchmark::kMicrosecond);

// Times writing the text, parsing it and filling a new record together. All fields but coin keep
// their defaults.
static void BM_SaveRecordJsonRoundTrip(benchmark::State& state) {
    PersistenceData d;
    d.coin = 1234;
    for (auto _ : state) {
        std::string text = d.ToJsonText();
        PersistenceData back = PersistenceData::FromJson(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(back.coin);
    }
}
BENCHMARK(BM_SaveRecordJsonRoundTrip)->Unit(benchmark::kMicrosecond);
