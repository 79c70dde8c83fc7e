// The whole game, headless, driven by the autopilot: start-up time, simulation speed of a
// level, allocations per frame while driving, and peak resident memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../AllocationCounter.h"
#include "../BenchTempDir.h"
#include "data/GameDataSystem.h"
#include "data/SaveFile.h"
#include "flow/EvaluationWinNode.h"
#include "flow/GameProcedure.h"
#include "flow/InGameNode.h"
#include "flow/LoadLevelBaseNode.h"
#include "flow/UnloadLevelContentBaseNode.h"
#include "flow/UnloadLevelNode.h"
#include "flow/WaitGameStartNode.h"
#include "game/GameMain.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/core/TypeName.h"
#include "platform/framework/EventService.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/uikit/UIRenderer.h"
#include "runtime/Framework.h"
#include "runtime/events/OnCarReleaseGuideCompleteEventArgs.h"
#include "services/QualitySystem.h"

namespace {

using namespace hitch;
using Clock = std::chrono::steady_clock;

template <class Node>
bool At() {
    return dynamic_cast<Node*>(GameProcedure::RunningNode()) != nullptr;
}

long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// The game as its main puts it together, headless: the render system (on the null device) and
// the UI renderer run their passes every frame as in `hitch --headless`.
struct Game {
    platform::Application app;
    std::unique_ptr<platform::RenderSystem> render;
    std::unique_ptr<platform::UIRenderer> uiRenderer;
    explicit Game(platform::AppConfig config, platform::RenderBackend backend = platform::RenderBackend::Auto,
                  int qualityLevel = -1, int level = 1)
        : app(Prepare(std::move(config))) {
        app.Initialise();
        if (qualityLevel >= 0 || level > 1) StoreSave(qualityLevel, level);
        RegisterGameComponents();
        render = std::make_unique<platform::RenderSystem>(app, backend);
        uiRenderer = std::make_unique<platform::UIRenderer>(*render);
        BuildStartScene();
        platform::AppConfig autopilot;
        autopilot.extra = {"--autopilot"};
        StartAutopilot(autopilot);
    }
    static platform::AppConfig Prepare(platform::AppConfig c) {
        c.headless = true;
        c.quiet = true;
        c.dataDir = hitch::bench::BenchTempDir("hitch-bench-game");
        std::filesystem::remove_all(c.dataDir);
        std::filesystem::create_directories(c.dataDir);
        return c;
    }
    /// A save that starts the game at a quality level (below 0: the new record's), as a player's
    /// stored choice would, and at a level the player has reached.
    static void StoreSave(int qualityLevel, int level) {
        const std::string& id = platform::Application::DeviceUniqueIdentifier();
        PersistenceData data;
        data.dataVersion = GameDataSystem::SaveFileVersion;
        if (qualityLevel >= 0) data.qualityLevel = qualityLevel;
        data.level = level;
        data.virtualLevel = level;
        SaveFile(platform::Application::PersistentDataPath() + "/save.dat", {id.begin(), id.end()}, true)
            .Save(data);
    }
    template <class P>
    int RunUntil(P p, int limit) {
        int frames = 0;
        while (!p() && frames < limit) {
            app.Step();
            ++frames;
        }
        return frames;
    }
};

// Wall time from an empty process state to the first frame that waits for the first touch.
void BM_StartUpToFirstTouchWait(benchmark::State& state) {
    for (auto _ : state) {
        const uint64_t before = hitch::bench::AllocationCount();
        const uint64_t bytesBefore = hitch::bench::AllocatedBytes();
        const auto start = Clock::now();
        Game game{{}};
        game.RunUntil([] { return At<WaitGameStartNode>(); }, 2000);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["allocations"] = static_cast<double>(hitch::bench::AllocationCount() - before);
        state.counters["allocated_kB"] =
            static_cast<double>(hitch::bench::AllocatedBytes() - bytesBefore) / 1024;
    }
}
BENCHMARK(BM_StartUpToFirstTouchWait)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Simulated seconds of a level per real second, start of play to the win, over every
// iteration (each a fresh game started from a save that has reached the level).
void LevelSimulationSpeed(benchmark::State& state, int level) {
    double simulated = 0, real = 0;
    for (auto _ : state) {
        Game game{{}, platform::RenderBackend::Auto, -1, level};
        game.RunUntil([] { return At<InGameNode>(); }, 2000);
        const float simulatedStart = platform::Time::UnscaledTime();
        const auto start = Clock::now();
        game.RunUntil([] { return At<EvaluationWinNode>(); }, 20000);
        real += std::chrono::duration<double>(Clock::now() - start).count();
        simulated += platform::Time::UnscaledTime() - simulatedStart;
        if (!At<EvaluationWinNode>()) {
            state.SkipWithError("the autopilot did not win the level");
            return;
        }
    }
    state.counters["x_real_time"] = simulated / real;
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["peak_rss_MB"] = PeakResidentKb() / 1024.0;
}

void BM_Level1SimulationSpeed(benchmark::State& state) {
    LevelSimulationSpeed(state, 1);
}
BENCHMARK(BM_Level1SimulationSpeed)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same on a desert level and on one with moving barriers.
void BM_LevelSimulationSpeed(benchmark::State& state) {
    LevelSimulationSpeed(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LevelSimulationSpeed)
    ->Arg(4)
    ->Arg(8)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

bool releaseGuideComplete = false;
void OnReleaseGuideComplete(void*, platform::EventArgs&) {
    releaseGuideComplete = true;
}

// Heap allocations over 600 frames of driving level 1 in steady state: after the release guide
// (opening its form the first time is a one-off load) and a second of driving on from there,
// and well before the level-complete area. Fails when the drive leaves play within the window.
void BM_AllocationsWhileDriving(benchmark::State& state) {
    constexpr int kFrames = 600;
    for (auto _ : state) {
        Game game{{}};
        game.RunUntil([] { return At<InGameNode>(); }, 2000);
        releaseGuideComplete = false;
        {
            const platform::EventSubscription watch = platform::Events()->Listen(
                OnCarReleaseGuideCompleteEventArgs::UniqueId(), &OnReleaseGuideComplete);
            game.RunUntil([] { return releaseGuideComplete; }, 3000);
        }
        if (!releaseGuideComplete) {
            state.SkipWithError("the autopilot never completed the release guide");
            return;
        }
        game.RunUntil([] { return false; }, 60);
        const uint64_t before = hitch::bench::AllocationCount();
        const auto start = Clock::now();
        const int frames = game.RunUntil([] { return !At<InGameNode>(); }, kFrames);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const uint64_t allocations = hitch::bench::AllocationCount() - before;
        if (frames < kFrames) {
            state.SkipWithError("the level ended within the driving window");
            return;
        }
        state.counters["allocations_per_600_frames"] = static_cast<double>(allocations);
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / kFrames;
        state.counters["window_ms"] = seconds * 1000;
    }
}
BENCHMARK(BM_AllocationsWhileDriving)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same on a level of each landform (city, harbour, desert, snowy town, farmland at dusk),
// started from a save that has reached it: 300 frames of driving, two seconds into play.
void BM_AllocationsWhileDrivingOnEachLandform(benchmark::State& state) {
    constexpr int kFrames = 300;
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Game game{{}, platform::RenderBackend::Auto, -1, level};
        game.RunUntil([] { return At<InGameNode>(); }, 2000);
        game.RunUntil([] { return false; }, 120);
        if (!At<InGameNode>()) {
            state.SkipWithError("the level was not being played");
            return;
        }
        const uint64_t before = hitch::bench::AllocationCount();
        const int frames = game.RunUntil([] { return !At<InGameNode>(); }, kFrames);
        const uint64_t allocations = hitch::bench::AllocationCount() - before;
        if (frames < kFrames) {
            state.SkipWithError("the level ended within the driving window");
            return;
        }
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / kFrames;
    }
}
BENCHMARK(BM_AllocationsWhileDrivingOnEachLandform)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(6)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Wall time of a level's load, from the loading node's entry to the wait for the first touch,
// for every level of the set (1 to 33): the first load of a run, nothing of the level loaded before.
void BM_LevelLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Game game{{}, platform::RenderBackend::Auto, -1, level};
        game.RunUntil([] { return At<LoadLevelBaseNode>(); }, 2000);
        const auto start = Clock::now();
        game.RunUntil([] { return At<WaitGameStartNode>(); }, 2000);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!At<WaitGameStartNode>() || GameDataSystem::Current()->Level() != level) {
            state.SkipWithError("the level did not load");
            return;
        }
    }
}
BENCHMARK(BM_LevelLoad)
    ->DenseRange(1, 33)
    ->ArgName("level")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// The procedure node that runs now, by name ("-" before the first).
std::string RunningNodeName() {
    ProcedureNodeBase* node = GameProcedure::RunningNode();
    return node ? platform::DemangledName(typeid(*node)) : "-";
}

/// Whether a level is being loaded or taken down (start-up included).
bool LoadingLevel() {
    ProcedureNodeBase* node = GameProcedure::RunningNode();
    return !node || dynamic_cast<LoadLevelBaseNode*>(node) || dynamic_cast<UnloadLevelNode*>(node) ||
           dynamic_cast<UnloadLevelContentBaseNode*>(node);
}

// A level change as a player meets it: the level is won and its coins collected, then the
// frames that take the level down and load the next one, up to the first frame that waits for
// the touch, the start of the next play. The argument is the level won (reached through the
// save). Reports the heap allocations and bytes of those frames, their count, and the slowest.
void BM_LevelChange(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Game game{{}, platform::RenderBackend::Auto, -1, level};
        game.RunUntil([] { return At<InGameNode>(); }, 2000);
        game.RunUntil([] { return LoadingLevel(); }, 20000);
        if (!LoadingLevel() || GameDataSystem::Current()->Level() != level + 1) {
            state.SkipWithError("the autopilot did not win the level");
            return;
        }
        const uint64_t before = hitch::bench::AllocationCount();
        const uint64_t bytesBefore = hitch::bench::AllocatedBytes();
        double slowest = 0, total = 0;
        int frames = 0;
        while (LoadingLevel() && frames < 2000) {
            const auto start = Clock::now();
            game.app.Step();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            slowest = std::max(slowest, ms);
            total += ms;
            ++frames;
        }
        const uint64_t allocations = hitch::bench::AllocationCount() - before;
        const uint64_t bytes = hitch::bench::AllocatedBytes() - bytesBefore;
        if (!At<WaitGameStartNode>()) {
            state.SkipWithError("the next level did not load");
            return;
        }
        state.counters["allocations"] = static_cast<double>(allocations);
        state.counters["allocated_kB"] = static_cast<double>(bytes) / 1024;
        state.counters["frames"] = frames;
        state.counters["slowest_frame_ms"] = slowest;
        state.SetIterationTime(total / 1000);
    }
}
BENCHMARK(BM_LevelChange)
    ->Arg(1)
    ->Arg(7)
    ->ArgName("won")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Processor time so far on one of the CPU-time clocks (the process's or this thread's), in ms.
double CpuClockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// A frame of play on the software GL renderer (llvmpipe, 4 threads, off-screen EGL, 540 × 960
// pixels) at each quality level, best first: the whole game's frame, waited for to the last pixel.
// The second argument leaves one piece of the picture out, to see what it costs: 0 nothing,
// 1 the shadow map, 2 soft shadows (one tap instead of PCF), 3 the HDR target, 4 the UI; 5 keeps
// everything with a shadow map of half the side (a quarter of the texels).
// `process_cpu_ms` is the processor time of all threads (the rasteriser's included) per frame:
// the work a frame costs, which a busy machine inflates less than the wall time. With
// HITCH_BENCH_FRAME_DIR set, the first measured frame is also written there as a PNG, the same
// moment of the drive in every run, to compare pictures.
void BM_GameFrame_SoftwareGL(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "4", 0);
    const int level = static_cast<int>(state.range(0));
    const int without = static_cast<int>(state.range(1));
    platform::AppConfig config;
    config.width = 270;  // two pixels per point headless: 540 × 960
    config.height = 480;
    Game game{config, platform::RenderBackend::Offscreen, level};
    game.RunUntil([] { return At<InGameNode>(); }, 2000);
    auto& settings = platform::RenderPipelineSettings::Current();
    if (without == 1) settings.SetSupportsMainLightShadows(false);
    if (without == 2) settings.SetSupportsSoftShadows(false);
    if (without == 3) settings.SetHDR(false);
    if (without == 4) game.uiRenderer.reset();
    if (without == 5) settings.SetShadowResolution(settings.ShadowResolution() / 2);
    game.RunUntil([] { return false; }, 120);  // driving, the first draws of every mesh behind
    if (const char* dir = std::getenv("HITCH_BENCH_FRAME_DIR")) {
        game.app.Step();
        std::vector<uint8_t> screen;
        game.render->ReadScreen(screen);
        auto picture = std::make_shared<platform::Texture2D>(0, 0);
        picture->SetRawData(std::move(screen), game.render->ScreenWidth(), game.render->ScreenHeight());
        picture->SaveToPNG(std::string(dir) + "/level" + std::to_string(level) + "-without" +
                           std::to_string(without) + ".png");
    }
    std::vector<uint8_t> pixel(4);
    const double cpuBefore = CpuClockMs(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        game.app.Step();
        game.render->Device().ReadPixels(0, 0, 1, 1, pixel.data());
    }
    state.counters["process_cpu_ms"] = (CpuClockMs(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore) /
                                       static_cast<double>(std::max<int64_t>(1, state.iterations()));
    const QualitySystem* quality = QualitySystem::Current();
    const auto& stats = game.render->Pipeline().Stats();
    state.counters["quality_level"] = quality ? quality->CurrentQualityLevel() : -1;
    if (quality) {
        state.counters["camera_width"] = quality->GameCameraPreferRenderingSize().x;
        state.counters["camera_height"] = quality->GameCameraPreferRenderingSize().y;
    }
    state.counters["main_draws"] = stats.mainDrawCalls;
    state.counters["shadow_draws"] = stats.shadowDrawCalls;
    state.counters["blits"] = stats.blits;
}
BENCHMARK(BM_GameFrame_SoftwareGL)
    ->ArgsProduct({{0, 1, 2}, {0}})
    ->ArgsProduct({{0}, {1, 2, 3, 4, 5}})
    ->ArgsProduct({{2}, {3, 4}})
    ->ArgNames({"level", "without"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// Ten minutes of play on the simulated clock, the autopilot winning level after level: the
// wall time of every frame (waits on the disk included) and the main thread's processor time
// in it (what a busy machine's other work cannot inflate). Reports the slowest frame of each
// kind outside level loads and prints the five slowest frames of each with what the game was
// doing in them.
void BM_TenMinutesOfFrames(benchmark::State& state) {
    constexpr int kFrames = 10 * 60 * 60;
    struct Slow {
        double ms;
        int frame;
        bool loading;
        std::string node;
    };
    auto keep = [](std::vector<Slow>& list, Slow s) {
        if (list.size() == 5 && s.ms <= list.back().ms) return;
        list.push_back(std::move(s));
        std::sort(list.begin(), list.end(), [](const Slow& a, const Slow& b) { return a.ms > b.ms; });
        if (list.size() > 5) list.pop_back();
    };
    for (auto _ : state) {
        Game game{{}};
        game.RunUntil([] { return At<InGameNode>(); }, 2000);
        std::vector<Slow> slowestWall, slowestCpu;
        double worstWall = 0, worstCpu = 0;
        int wallOver4ms = 0, cpuOver4ms = 0, levels = 0;
        uint64_t loadAllocations = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            const bool loadingBefore = LoadingLevel();
            const uint64_t allocationsBefore = hitch::bench::AllocationCount();
            const double cpuStart = CpuClockMs(CLOCK_THREAD_CPUTIME_ID);
            const auto start = Clock::now();
            game.app.Step();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            const double cpu = CpuClockMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
            const bool loading = loadingBefore || LoadingLevel();
            if (loading) loadAllocations += hitch::bench::AllocationCount() - allocationsBefore;
            if (loadingBefore && !LoadingLevel()) ++levels;
            if (!loading) {
                worstWall = std::max(worstWall, ms);
                worstCpu = std::max(worstCpu, cpu);
                wallOver4ms += ms > 4;
                cpuOver4ms += cpu > 4;
            }
            if (slowestWall.size() < 5 || ms > slowestWall.back().ms)
                keep(slowestWall, {ms, frame, loading, RunningNodeName()});
            if (slowestCpu.size() < 5 || cpu > slowestCpu.back().ms)
                keep(slowestCpu, {cpu, frame, loading, RunningNodeName()});
        }
        state.counters["worst_wall_ms_outside_loads"] = worstWall;
        state.counters["worst_cpu_ms_outside_loads"] = worstCpu;
        state.counters["wall_over_4ms_outside_loads"] = wallOver4ms;
        state.counters["cpu_over_4ms_outside_loads"] = cpuOver4ms;
        state.counters["levels_loaded"] = levels;
        state.counters["allocations_per_level_change"] =
            levels ? static_cast<double>(loadAllocations) / levels : 0.0;
        for (const auto* list : {&slowestWall, &slowestCpu})
            for (const Slow& s : *list)
                std::fprintf(stderr, "slowest %s frame %6d: %7.2f ms  %s  %s\n",
                             list == &slowestWall ? "wall" : "cpu ", s.frame, s.ms,
                             s.loading ? "level load" : "playing   ", s.node.c_str());
    }
}
BENCHMARK(BM_TenMinutesOfFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
