// Plays many levels in one headless process with the autopilot, wins and deliberate crashes
// in turn, and prints what the run holds every so many levels: resident memory, live
// entities, pooled records, render objects and frame time. A leak shows as a column that
// keeps growing. Built by the release preset; run by tools/soak/run.sh.
//
//   hitch_soak [--levels N] [--every K] [--data-dir DIR]
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/GameDataSystem.h"
#include "flow/GameProcedure.h"
#include "flow/InGameNode.h"
#include "flow/UnloadLevelNode.h"
#include "flow/WaitGameStartNode.h"
#include "game/GameMain.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/framework/EntityService.h"
#include "platform/framework/FormService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/ReferencePool.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/tooling/Autopilot.h"
#include "platform/uikit/UIRenderer.h"
#include "runtime/Framework.h"

using namespace hitch;
using Clock = std::chrono::steady_clock;

namespace {

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

template <class Node>
bool At() {
    return dynamic_cast<Node*>(GameProcedure::RunningNode()) != nullptr;
}

struct FrameTimes {
    double total = 0, worst = 0;
    long frames = 0;
};

// Runs frames until `done` holds; false after `limit` frames.
template <class P>
bool RunUntil(platform::Application& app, P done, int limit, FrameTimes& times) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        const auto start = Clock::now();
        app.Step();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        times.total += ms;
        times.worst = std::max(times.worst, ms);
        ++times.frames;
    }
    return done();
}

void Report(int levels, const FrameTimes& times) {
    int objects = 0;
    for (int i = 0; i < platform::SceneManager::SceneCount(); ++i)
        objects += platform::SceneManager::GetSceneAt(i)->ObjectCount();
    std::vector<const platform::ReferenceCollection*> pools;
    platform::ReferencePool::GetAllCollections(pools);
    int pooledInUse = 0, pooledFree = 0;
    for (const platform::ReferenceCollection* pool : pools) {
        pooledInUse += pool->UsingCount();
        pooledFree += pool->UnusedCount();
    }
    const platform::DeviceResourceCounts device = platform::RenderDevice::Current()->LiveResources();
    const GameDataSystem* data = GameDataSystem::Current();
    std::printf("%6d %5d %9ld %8d %8d %6d/%-6d %6d %5d %5d %5d %8.3f %8.2f\n", levels,
                data ? data->Level() : 0, ResidentKb(), objects, Framework::EntityService()->EntityCount(),
                pooledInUse, pooledFree, device.meshes, device.textures, device.targets, device.programs,
                times.frames ? times.total / times.frames : 0.0, times.worst);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int levels = 500, every = 50;
    std::string dataDir =
        (std::filesystem::temp_directory_path() / ("hitch-soak-" + std::to_string(getpid()))).string();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--levels")
            levels = std::atoi(argv[i + 1]);
        else if (a == "--every")
            every = std::atoi(argv[i + 1]);
        else if (a == "--data-dir")
            dataDir = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: hitch_soak [--levels N] [--every K] [--data-dir DIR]\n");
            return 2;
        }
    }
    std::filesystem::remove_all(dataDir);
    platform::AppConfig config;
    config.headless = true;
    config.quiet = true;
    config.editor = true;
    config.dataDir = dataDir;
    config.extra = {"--autopilot", "drive"};
    platform::Application app(config);
    app.Initialise();
    RegisterGameComponents();
    // The null device counts the render objects the game holds, as GL would.
    platform::RenderSystem render(app, platform::RenderBackend::Null);
    platform::UIRenderer uiRenderer(render);
    BuildStartScene();
    StartAutopilot(config);

    // The levels cycle: compare a row with the rows that have the same level loaded.
    std::printf("%6s %5s %9s %8s %8s %13s %6s %5s %5s %5s %8s %8s\n", "played", "level", "rss-kb", "objects",
                "entities", "pooled use/free", "meshes", "tex", "rtgt", "prog", "frame-ms", "worst-ms");
    FrameTimes times;
    for (int level = 1; level <= levels; ++level) {
        // Odd levels are driven to the parking spot, even ones into a wall until the hearts run out.
        platform::Autopilot::Settings settings = platform::Autopilot::Current()->GetSettings();
        settings.mode = level % 2 ? platform::Autopilot::Mode::Drive : platform::Autopilot::Mode::Crash;
        platform::Autopilot::Current()->Configure(settings);
        const bool played = RunUntil(
                                app, [] { return At<WaitGameStartNode>(); }, 3000, times) &&
                            RunUntil(
                                app, [] { return At<InGameNode>(); }, 1200, times) &&
                            RunUntil(
                                app, [] { return At<UnloadLevelNode>(); }, 12000, times);
        if (!played) {
            std::fprintf(stderr, "hitch_soak: level %d did not end (frame %ld)\n", level, times.frames);
            return 1;
        }
        if (level % every == 0) {
            Report(level, times);
            times = {};
        }
    }
    std::filesystem::remove_all(dataDir);
    return 0;
}
