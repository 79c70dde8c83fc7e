// Benchmarks of the runtime spine: the lightweight passes, pooled event delivery and the
// resumption of waiting tasks. Heap allocations are counted by the shared counter.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "BenchApp.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/async/Awaitables.h"
#include "platform/async/Task.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/tween/Tweens.h"
#include "runtime/LightweightMonoBehaviour.h"
#include "runtime/LightweightMonoManager.h"
#include "runtime/events/OnCarGetCollisionDamageEventArgs.h"

using namespace hitch;
using namespace hitch::platform;

namespace {

/// A headless application with the lightweight manager for one benchmark run; it goes when
/// the run ends, so that the other modules' benchmarks can make applications of their own.
class RuntimeApp {
public:
    // The manager is attached to an object of the running application, so the application has to
    // start first. Its pointer is not stored; Manager() asks for the current one each time.
    RuntimeApp() {
        app_ = hitch::bench::StartBenchApp();
        GameObject::Create("Managers")->AddComponent<LightweightMonoManager>();
    }
    // The services, waiting tasks and tweens are reached through static calls and are not members,
    // so destroying the application alone is not relied on to clear them. Each is shut down by
    // name, after the application, so that the next benchmark in this process does not meet this
    // run's leftovers.
    ~RuntimeApp() {
        app_.reset();
        FrameworkServices::Shutdown();
        AsyncScheduler::CancelAll();
        Tweens::KillAll();
    }
    RuntimeApp(const RuntimeApp&) = delete;
    RuntimeApp& operator=(const RuntimeApp&) = delete;
    LightweightMonoManager* Manager() const { return LightweightMonoManager::Current(); }
    Application& App() { return *app_; }

private:
    std::unique_ptr<Application> app_;
};

// A component that asks for exactly one pass: 0 is update, 1 late update, 2 fixed update. All
// three callbacks raise the same counter, so a call from a pass it did not ask for would also show
// up in the check at the end of the run.
template <int Pass>
struct Worker final : LightweightComponent {
    // The id is drawn on the first call and then kept. Each value of Pass is its own class with
    // its own static, so the three kinds get separate ids.
    static int ClassId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    explicit Worker(int id) : id_(id) {}
    // Returns the number given at construction, not ClassId(), so the ten components of one
    // behaviour have the ids 0 to 9 although they are of the same class.
    int ID() const override { return id_; }
    bool NeedUpdate() const override { return Pass == 0; }
    bool NeedLateUpdate() const override { return Pass == 1; }
    bool NeedFixedUpdate() const override { return Pass == 2; }
    // Each component keeps its own count, as components keep their own state; the run checks
    // that every component was called exactly once per pass.
    void OnUpdate(float, float) override { ++calls; }
    void OnLateUpdate(float, float) override { ++calls; }
    void OnFixedUpdate(float, float) override { ++calls; }
    int id_;
    long long calls = 0;
};

constexpr int kComponentsPerBehaviour = 10;

// Adds the new objects and components to the two lists: 1000 behaviours give 1000 objects and
// 10,000 workers. The lists hold plain pointers, which serve for the later check and the clean-up.
template <int Pass>
void BuildBehaviours(std::vector<GameObject*>& objects, std::vector<Worker<Pass>*>& workers, int behaviours) {
    for (int b = 0; b < behaviours; ++b) {
        GameObject* go = GameObject::Create("Worker");
        auto* behaviour = go->AddComponent<LightweightMonoBehaviour>();
        for (int c = 0; c < kComponentsPerBehaviour; ++c)
            workers.push_back(behaviour->AddComponent(MakeLightweightComponent<Worker<Pass>>(c)));
        objects.push_back(go);
    }
}

template <int Pass>
void BM_LightweightPass(benchmark::State& state) {
    RuntimeApp runtime;
    LightweightMonoManager* manager = runtime.Manager();
    std::vector<GameObject*> objects;
    std::vector<Worker<Pass>*> workers;
    const int behaviours = static_cast<int>(state.range(0));
    BuildBehaviours<Pass>(objects, workers, behaviours);
    // Pass is known at compile time, so the lambda holds just the one manager call and the timed
    // loop has no branch to choose it.
    auto pass = [manager] {
        if constexpr (Pass == 0) manager->RunUpdate(0.016f, 0.016f);
        if constexpr (Pass == 1) manager->RunLateUpdate(0.016f, 0.016f);
        if constexpr (Pass == 2) manager->RunFixedUpdate(0.016f, 0.016f);
    };
    manager->RunUpdate(0.016f, 0.016f);  // joins the lists (refresh)
    if constexpr (Pass != 0) pass();     // and a first pass of the kind measured
    // One for every kind. For Pass 0 the refreshing RunUpdate above is itself the first counted
    // call; for the others that call does not reach the workers' counters, and the extra pass()
    // supplies the one.
    const long long warmUpCalls = 1;
    // Read after the warm-up, so that lists growing on the first pass are not charged to the
    // measured ones.
    const long long before = static_cast<long long>(hitch::bench::AllocationCount());
    for (auto _ : state) pass();
    const long long allocs = static_cast<long long>(hitch::bench::AllocationCount()) - before;
    const double calls = static_cast<double>(state.iterations()) * behaviours * kComponentsPerBehaviour;
    // A rate is calls per second, and inverting it gives seconds per call. A pass over 10,000
    // components that takes 50 microseconds shows as 5 ns.
    state.counters["ns/component"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/pass"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(calls));
    // After 500 iterations each worker must stand at 501. The check runs after the loop and costs
    // no measured time.
    const long long expected = static_cast<long long>(state.iterations()) + warmUpCalls;
    for (const Worker<Pass>* w : workers)
        if (w->calls != expected) {
            // Marks the run as failed. The break only leaves the check, so the objects below are
            // still destroyed.
            state.SkipWithError("a component was not called exactly once per pass");
            break;
        }
    // From here on the pointers in workers must not be used, which is why the counts are compared
    // first.
    for (GameObject* go : objects) Object::Destroy(go);
    runtime.App().Step();  // releases them
}
// Argument: behaviours, ten components each (1000 behaviours: the 10,000-component case).
BENCHMARK_TEMPLATE(BM_LightweightPass, 0)
    ->Name("LightweightUpdatePass")
    ->Arg(1000)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LightweightPass, 1)
    ->Name("LightweightLatePass")
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LightweightPass, 2)
    ->Name("LightweightFixedPass")
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

struct DamageListener : Trackable {
    long long total = 0;
    // The cast is unchecked. It relies on this handler being registered only under the id of
    // OnCarGetCollisionDamageEventArgs.
    void OnDamage(void*, EventArgs& e) {
        total += static_cast<OnCarGetCollisionDamageEventArgs&>(e).RemainedHp();
    }
};

void BM_FireAndDeliverPooledEvent(benchmark::State& state) {
    RuntimeApp runtime;
    EventService* events = FrameworkServices::Get<EventService>();
    DamageListener listener;
    // Declared after the runtime and the listener, so it is destroyed before both of them.
    const EventSubscription subscription =
        events->Listen(OnCarGetCollisionDamageEventArgs::UniqueId(), {&listener, &DamageListener::OnDamage});
    const int batch = static_cast<int>(state.range(0));
    // Warm the pool and both queue buffers (the queue swaps them at each delivery).
    for (int round = 0; round < 2; ++round) {
        // The whole batch is queued before the delivery, so the queue reaches the same length here
        // as in the measured loop.
        for (int i = 0; i < batch; ++i) events->Fire(nullptr, OnCarGetCollisionDamageEventArgs::Create(i));
        events->DeliverQueued();
    }
    const long long before = static_cast<long long>(hitch::bench::AllocationCount());
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) events->Fire(nullptr, OnCarGetCollisionDamageEventArgs::Create(3));
        events->DeliverQueued();
    }
    const long long allocs = static_cast<long long>(hitch::bench::AllocationCount()) - before;
    const double fired = static_cast<double>(state.iterations()) * batch;
    state.counters["ns/event"] =
        benchmark::Counter(fired, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/event"] = static_cast<double>(allocs) / fired;
    // Makes the sum count as used, so the compiler cannot drop the listener's additions.
    benchmark::DoNotOptimize(listener.total);
}
// With a batch of 1 the fixed cost of a delivery falls on a single event; with 64 it is spread
// out.
BENCHMARK(BM_FireAndDeliverPooledEvent)->Name("FireAndDeliverPooledEvent")->Arg(1)->Arg(64);

// Works on the caller's variables through plain pointers, so both must outlive the task. The flag
// is read before each wait: a task resumed after the flag is set counts once more and then ends.
Task<void> WaitForever(long long* resumes, const bool* stop) {
    while (!*stop) {
        co_await NextFrame();
        ++*resumes;
    }
}

void BM_ResumeWaitingTasks(benchmark::State& state) {
    RuntimeApp runtime;
    const int tasks = static_cast<int>(state.range(0));
    long long resumes = 0;
    bool stop = false;
    for (int i = 0; i < tasks; ++i) WaitForever(&resumes, &stop).Forget();
    // The benchmark moves the frame number itself instead of stepping the application, so the loop
    // times the scheduler alone.
    TimeState& ts = TimeState::Get();
    ++ts.frameCount;
    AsyncScheduler::Run();  // warm-up frame
    const long long before = static_cast<long long>(hitch::bench::AllocationCount());
    const long long resumesBefore = resumes;
    for (auto _ : state) {
        ++ts.frameCount;  // a new frame: every NextFrame wait is due
        AsyncScheduler::Run();
    }
    const long long allocs = static_cast<long long>(hitch::bench::AllocationCount()) - before;
    // Counts the resumptions that really happened, without the warm-up frame, rather than assuming
    // tasks times iterations.
    const double resumed = static_cast<double>(resumes - resumesBefore);
    state.counters["ns/resume"] =
        benchmark::Counter(resumed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    // Must be set before the last Run, or the tasks would wait again while holding pointers to
    // variables that end with this function.
    stop = true;
    ++ts.frameCount;
    AsyncScheduler::Run();  // the tasks end and free themselves
}
BENCHMARK(BM_ResumeWaitingTasks)->Name("ResumeWaitingTasks")->Arg(1000);

void BM_TweenUpdate(benchmark::State& state) {
    RuntimeApp runtime;
    std::vector<float> values(1000);
    // Each tween writes through a reference into values, so the vector must not grow while they
    // live. At 0.016 a step, a duration of 1e9 takes over 60 billion updates, so no tween reaches
    // its end during the run.
    for (float& v : values)
        Tweens::Virtual(0, 1, 1e9f, [&v](float x) { v = x; }).SetLoops(-1, LoopType::Yoyo);
    Tweens::Update(0.016f, 0.016f);
    const long long before = static_cast<long long>(hitch::bench::AllocationCount());
    for (auto _ : state) Tweens::Update(0.016f, 0.016f);
    const long long allocs = static_cast<long long>(hitch::bench::AllocationCount()) - before;
    // The 1000 is the size of values and is also part of the benchmark's name; change all three
    // together.
    const double n = static_cast<double>(state.iterations()) * 1000;
    state.counters["ns/tween"] =
        benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    // The tweens refer to values, which is destroyed before runtime, so they are killed here and
    // not left to the destructor of RuntimeApp.
    Tweens::KillAll();
}
BENCHMARK(BM_TweenUpdate)->Name("TweenUpdate/1000tweens");

}  // namespace
