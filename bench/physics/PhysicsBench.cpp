// Wheel ray fans and the step of a level-sized world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../BenchApp.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace hitch::platform;

namespace {

// Times ray fans and whole physics steps against one synthetic level of rolling ground and 200
// boxes. Each benchmark builds its own Level, which starts the bench app, fills the scene and
// shuts the app down when it goes out of scope. The two ray benchmarks trace the same segments, as
// a batch and through Bullet directly, so their per-ray figures compare. The two step benchmarks
// make every box dynamic, run untimed steps first, then time single steps with the bodies left
// alone or woken beforehand.
constexpr int kRays = 9;
constexpr float kRadius = 0.5f;

struct Level {
    std::unique_ptr<Application> app;
    std::vector<Vector3> wheels;

    // The first dynamicProps boxes get a rigidbody and the rest stay plain colliders: 0 adds no
    // bodies, 200 makes every box dynamic.
    explicit Level(int dynamicProps) {
        app = hitch::bench::StartBenchApp();
        Physics::ResetSettings();
        // 100 × 100 cells, two triangles each: 20,000 triangles over 200 m, gently rolling.
        const int cells = 100;
        std::vector<float> heights;
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i)
                heights.push_back(0.3f * std::sin(i * 0.37f) * std::cos(j * 0.23f));
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshCollider>()->SetSharedMesh(
            CollisionMesh::Grid("ground", 200, cells, heights));
        for (int k = 0; k < 200; ++k) {
            GameObject* box = GameObject::Create("Box");
            // Fifteen boxes to a row: k = 17 is column 2, row 1, so x = -64.6 and z = -76.9.
            float x = -90.0f + 12.7f * static_cast<float>(k % 15),
                  z = -90.0f + 13.1f * static_cast<float>(k / 15);
            box->GetTransform()->SetPosition({x, 1.5f, z});
            box->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
            if (k < dynamicProps) box->AddComponent<Rigidbody>()->SetMass(20);
        }
        // Wheels sunk 0.1 m into the ground, where a loaded wheel sits.
        for (int k = 0; k < 16; ++k) {
            float x = -40.0f + 5.3f * k, z = 10.0f - 2.9f * k;
            // Turns metres into 2 m grid units so the ground's height formula can be reused. Wheel
            // 0 at x = -40, z = 10 gives gi = 30, gj = 55, a height of about -0.297 and a centre
            // at about 0.103.
            float gi = (x + 100.0f) / 2.0f, gj = (z + 100.0f) / 2.0f;
            wheels.push_back({x, 0.3f * std::sin(gi * 0.37f) * std::cos(gj * 0.23f) + kRadius - 0.1f, z});
        }
        Physics::Simulate(1.0f / 60.0f);
    }
    ~Level() {
        app->Shutdown();
        Physics::ResetSettings();
    }

    // The fan of one wheel: nine diameters of the wheel's circle in its rolling plane.
    void Fan(Vector3 centre, RaycastCommand* out) const {
        // Steps of 40 degrees. The odd count keeps the nine lines distinct; with an even one, ray
        // i and ray i + kRays / 2 would be the same diameter run in opposite directions.
        for (int i = 0; i < kRays; ++i) {
            float a = 2.0f * 3.14159265f * static_cast<float>(i) / kRays;
            Vector3 d(0, std::sin(a), std::cos(a));
            out[i] = {centre - d * kRadius, d, 2 * kRadius, LayerMask::kAllLayers};
        }
    }
};

void BM_WheelFanBatch(benchmark::State& state) {
    Level level(0);
    RaycastCommand commands[kRays];
    RaycastHit hits[kRays];
    size_t w = 0;
    int hitCount = 0;
    for (auto _ : state) {
        level.Fan(level.wheels[w++ % level.wheels.size()], commands);
        Physics::RaycastBatch(commands, hits);
        for (const RaycastHit& h : hits) hitCount += h.collider != nullptr;
        benchmark::DoNotOptimize(hits);
    }
    // Rate plus invert turns rays per second into seconds per ray: 1,000 iterations in 900 µs are
    // 9,000 rays, or 100 ns each.
    state.counters["ns_per_ray"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kRays,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["hits_per_fan"] = static_cast<double>(hitCount) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WheelFanBatch)->Unit(benchmark::kMicrosecond);

// The same rays through Bullet's own world query, one by one.
void BM_WheelFanBulletRayTest(benchmark::State& state) {
    Level level(0);
    RaycastCommand commands[kRays];
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().Dynamics();
    size_t w = 0;
    for (auto _ : state) {
        level.Fan(level.wheels[w++ % level.wheels.size()], commands);
        for (const RaycastCommand& c : commands) {
            // Bullet wants two end points, so the direction and length become the far end of the
            // same segment.
            btVector3 from = ToBt(c.from), to = ToBt(c.from + c.direction * c.distance);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            benchmark::DoNotOptimize(cb.m_closestHitFraction);
        }
    }
    state.counters["ns_per_ray"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kRays,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_WheelFanBulletRayTest)->Unit(benchmark::kMicrosecond);

// 200 dynamic props that have come to rest on the ground (asleep, as they are in a level).
void BM_StepPropsAtRest(benchmark::State& state) {
    Level level(200);
    for (int i = 0; i < 600; ++i) Physics::Simulate(1.0f / 60.0f);
    // Counted before the timed loop, so the counter shows how many props the 600 steps, ten
    // simulated seconds, really put to sleep.
    int sleeping = 0;
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 500))
        if (Rigidbody* b = c->AttachedRigidbody()) sleeping += b->IsSleeping();
    for (auto _ : state) Physics::Simulate(1.0f / 60.0f);
    state.counters["sleeping"] = sleeping;
}
BENCHMARK(BM_StepPropsAtRest)->Unit(benchmark::kMicrosecond);

// The same props kept awake (a worst case: the level right after it was knocked about).
void BM_StepPropsAwake(benchmark::State& state) {
    Level level(200);
    for (int i = 0; i < 120; ++i) Physics::Simulate(1.0f / 60.0f);
    std::vector<Rigidbody*> bodies;
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 500))
        if (Rigidbody* b = c->AttachedRigidbody()) bodies.push_back(b);
    for (auto _ : state) {
        // Waking is repeated before each step because bodies at rest would fall asleep again, and
        // it is kept out of the measured time.
        state.PauseTiming();
        for (Rigidbody* b : bodies) b->WakeUp();
        state.ResumeTiming();
        Physics::Simulate(1.0f / 60.0f);
    }
    state.counters["bodies"] = static_cast<double>(bodies.size());
}
BENCHMARK(BM_StepPropsAwake)->Unit(benchmark::kMicrosecond);

}  // namespace
