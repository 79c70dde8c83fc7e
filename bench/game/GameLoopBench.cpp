// The whole game, headless, driven by the autopilot: start-up time, simulation speed of a
// level, allocations per frame while driving, and peak resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../AllocationCounter.h"
#include "flow/EvaluationWinNode.h"
#include "flow/GameProcedure.h"
#include "flow/InGameNode.h"
#include "flow/WaitGameStartNode.h"
#include "game/GameMain.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/framework/EventService.h"
#include "platform/render/RenderSystem.h"
#include "platform/uikit/UIRenderer.h"
#include "runtime/Framework.h"
#include "runtime/events/OnCarReleaseGuideCompleteEventArgs.h"
#include "../BenchTempDir.h"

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
    explicit Game(platform::AppConfig config) : app(Prepare(std::move(config))) {
        app.Initialise();
        RegisterGameComponents();
        render = std::make_unique<platform::RenderSystem>(app);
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
        const auto start = Clock::now();
        Game game{{}};
        game.RunUntil([] { return At<WaitGameStartNode>(); }, 2000);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_StartUpToFirstTouchWait)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Simulated seconds of level 1 per real second, start of play to the win.
void BM_Level1SimulationSpeed(benchmark::State& state) {
    for (auto _ : state) {
        Game game{{}};
        game.RunUntil([] { return At<InGameNode>(); }, 2000);
        const float simulatedStart = platform::Time::UnscaledTime();
        const auto start = Clock::now();
        game.RunUntil([] { return At<EvaluationWinNode>(); }, 6000);
        const double real = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["x_real_time"] = (platform::Time::UnscaledTime() - simulatedStart) / real;
        state.counters["peak_rss_MB"] = PeakResidentKb() / 1024.0;
    }
}
BENCHMARK(BM_Level1SimulationSpeed)->Unit(benchmark::kMillisecond)->Iterations(1);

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
        const platform::EventService::Handler watch(&OnReleaseGuideComplete);
        Framework::EventService()->Subscribe(OnCarReleaseGuideCompleteEventArgs::UniqueId(), watch);
        releaseGuideComplete = false;
        game.RunUntil([] { return releaseGuideComplete; }, 3000);
        Framework::EventService()->Unsubscribe(OnCarReleaseGuideCompleteEventArgs::UniqueId(), watch);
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

}  // namespace
