// One fixed step of the truck and trailer on the test track: the game's own work (wheel
// controllers and the lightweight fixed pass), the rays inside it, Bullet's solver step, and
// Bullet's own raycast vehicle of the same rig (6 + 4 wheels, 30 solver iterations, the same
// 20,000-triangle ground), stepped in the same loop so that their ratio is taken side by side.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "../AllocationCounter.h"
#include "../BenchApp.h"
#include "flow/LevelCarSystem.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSystem.h"
#include "platform/vcam/VirtualCameraComponents.h"
#include "runtime/LightweightMonoManager.h"
#include "runtime/events/OnSteerWheelParameterChanged.h"
#include "vehicle/CarEngine.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarFixedBeforeStart.h"
#include "vehicle/TrailerEntity.h"
#include "vehicle/TrailerFixedBeforeStart.h"
#include "vehicle/VehicleComponents.h"
#include "vehicle/VehicleLayers.h"
#include "vehicle/WheelController.h"

using namespace hitch;
using namespace hitch::platform;

namespace {

// Both rigs step by this same length, so their times compare equal amounts of simulated time.
constexpr float kStep = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

constexpr float kGroundSize = 400;  ///< metres per side
constexpr int kGroundCells = 100;   ///< per side: 100 × 100 quads, 20,000 triangles
constexpr int kSolverIterations =
    30;  ///< the yardstick's; the game keeps its own (its hitch joint solves 30)

/// The test track: flat road (a triangle mesh on the ground layer) with a ring of obstacles.
void BuildTrack() {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(VehicleLayers::kGroundLayer);
    ground->AddComponent<MeshCollider>()->SetSharedMesh(
        CollisionMesh::Grid("Track", kGroundSize, kGroundCells));
    for (int k = 0; k < 24; ++k) {
        GameObject* box = GameObject::Create("Obstacle");
        // One box every 15 degrees on a circle of radius 150, about 39 m from its neighbours. The
        // centre height is half the 1.5 m edge, so each box rests on the ground plane.
        const float a = 6.2831853f * static_cast<float>(k) / 24;
        box->GetTransform()->SetPosition({150 * std::cos(a), 0.75f, 150 * std::sin(a)});
        box->AddComponent<BoxCollider>()->SetSize({1.5f, 1.5f, 1.5f});
    }
}

// The game's side of the comparison: an application holding the track, the truck with its trailer,
// and the manager of the lightweight pass. The raw pointers are not deleted here; the destructor
// shuts down the application they live in.
struct VehicleTrack {
    std::unique_ptr<Application> app;
    CarEntity* truck = nullptr;
    TrailerEntity* trailer = nullptr;
    std::vector<WheelController*> wheels;
    LightweightMonoManager* manager = nullptr;

    VehicleTrack() {
        // The application comes first, then the component types and the asset root, because
        // InstantiatePrefab below needs both to turn a prefab path into an object with its
        // components.
        app = hitch::bench::StartBenchApp();
        Physics::ResetSettings();
        Physics::RegisterComponents();
        RenderSystem::RegisterComponents();
        RegisterVirtualCameraComponents();
        VehicleComponents::Register();
        VehicleLayers::ConfigureCollisionMatrix();
        AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
        manager = GameObject::Create("Managers")->AddComponent<LightweightMonoManager>();
        BuildTrack();
        truck = ObjectLoader::InstantiatePrefab("Assets/Game/Entity/Car/Truck_01.prefab")
                    ->GetComponent<CarEntity>();
        trailer = ObjectLoader::InstantiatePrefab("Assets/Game/Entity/Trailer/Trailer_02.prefab")
                      ->GetComponent<TrailerEntity>();
        // No entity system runs here, so the init and show calls are made by hand, for both
        // vehicles, before anything is attached to them.
        truck->OnInit({});
        truck->OnShow({});
        trailer->OnInit({});
        trailer->OnShow({});
        LevelCarSystem::AttachTruckComponents(truck);
        LevelCarSystem::AttachTrailerToTruck(truck, trailer);
        LevelCarSystem::AttachTrailerComponents(trailer);
        // The set of components has to be final before RunUpdate below, which is where the
        // behaviours join the fixed pass that gets measured.
        truck->RemoveComponent(CarFixedBeforeStart::ClassId());
        trailer->RemoveComponent(TrailerFixedBeforeStart::ClassId());
        truck->AddComponent(MakeLightweightComponent<CarEngine>());
        // Driving in a wide circle at full throttle.
        FrameworkServices::Get<EventService>()->FireNow(
            nullptr, OnSteerWheelParameterChanged::Create(CarControlType::Drive, false, 90, 0.2f));
        manager->RunUpdate(kStep, kStep);  // the behaviours join the fixed pass
        // Truck wheels first, then trailer wheels. GameWork steps them in this order, and the ray
        // replay in BM_VehicleFixedStep slices its commands by it. The casts give the list one
        // element type.
        for (const IWheelCar* car : {static_cast<IWheelCar*>(truck), static_cast<IWheelCar*>(trailer)})
            for (const WheelInfo& w : car->AllWheelInfos()) wheels.push_back(w.controller);
        // Four simulated seconds, so that timing starts with the rig already driving and not
        // dropping onto its wheels.
        for (int i = 0; i < 240; ++i) Step();
    }
    // Shutdown is called while the application object still exists; the unique_ptr frees it after
    // this body. The physics settings are reset last, so the next benchmark does not inherit them.
    ~VehicleTrack() {
        app->Shutdown();
        Physics::ResetSettings();
    }
    /// The game's work of one fixed step: the wheels, then the lightweight fixed pass.
    void GameWork() {
        for (WheelController* w : wheels) w->Step(kStep);
        manager->RunFixedUpdate(kStep, kStep);
    }
    // The timed loop makes these two calls itself, in the same order, to read the clock between
    // them.
    void Step() {
        GameWork();
        Physics::Simulate(kStep);
    }
};

/// Bullet's own raycast vehicle: a 6-wheel truck and a 4-wheel trailer of the same masses and
/// sizes, hitched by a 6-DoF joint, on the same ground and obstacles, 30 solver iterations.
/// One whole fixed step.
struct BulletRig {
    // Members are destroyed in reverse order, so the world goes before the configuration,
    // dispatcher, broadphase and solver it refers to. The bodies go before the world, which is why
    // the destructor has to take them out of it first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    btVehicleRaycaster* raycaster = nullptr;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    std::unique_ptr<btGeneric6DofSpring2Constraint> hitch;
    std::unique_ptr<btDefaultVehicleRaycaster> raycasterOwner;
    std::unique_ptr<btTriangleMesh> groundMesh;

    // Creates a body and adds it to the world. Mass 0 makes it static, and its inertia stays zero:
    // a triangle mesh cannot compute one. Bullet keeps plain pointers to the shape and motion
    // state, so the caller stores the shape in shapes and the state is stored here. The returned
    // pointer survives growth of the vector, which holds pointers and not the bodies themselves.
    btRigidBody* Body(btCollisionShape* shape, float mass, btVector3 position) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        states.push_back(
            std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), position)));
        bodies.push_back(std::make_unique<btRigidBody>(mass, states.back().get(), shape, inertia));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    // Adds a ray-cast vehicle on top of an existing body. Mounts are in the body's own space, and
    // their order gives the wheel indices that steering and engine force use later. The raycaster
    // must exist before this is called.
    btRaycastVehicle* Vehicle(btRigidBody* body, const std::vector<btVector3>& mounts) {
        btRaycastVehicle::btVehicleTuning tuning;
        vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, body, raycasterOwner.get()));
        btRaycastVehicle* v = vehicles.back().get();
        // Right, up and forward are the x, y and z axes, matching the mounts, which run along z.
        // The sign of the vehicle's speed depends on the forward axis.
        v->setCoordinateSystem(0, 1, 2);
        for (const btVector3& m : mounts) {
            // The reference points into the vehicle's wheel array, which the next addWheel may
            // move, so it is used only within this pass of the loop.
            btWheelInfo& w =
                v->addWheel(m, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.35f, 0.42f, tuning, true);
            // Bullet multiplies the suspension force by the chassis mass, so the same stiffness
            // and damping serve both the 2000 truck and the 900 trailer.
            w.m_suspensionStiffness = 40;
            w.m_wheelsDampingRelaxation = 2.3f;
            w.m_wheelsDampingCompression = 4.4f;
            w.m_frictionSlip = 1.2f;
        }
        // A sleeping body would drop out of the solver's work and make the step look cheaper than
        // it is.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addVehicle(v);
        return v;
    }
    BulletRig() {
        world.getSolverInfo().m_numIterations = kSolverIterations;
        // The same ground as the game's track: a flat grid of 20,000 triangles.
        groundMesh = std::make_unique<btTriangleMesh>();
        // Cells are 4 m wide and the grid is centred on the origin, so the first quad spans -200
        // to -196 on both axes.
        const float cell = kGroundSize / kGroundCells, h = kGroundSize / 2;
        for (int i = 0; i < kGroundCells; ++i)
            for (int j = 0; j < kGroundCells; ++j) {
                const float x0 = -h + i * cell, z0 = -h + j * cell, x1 = x0 + cell, z1 = z0 + cell;
                // Both triangles share the diagonal from (x0, z0) to (x1, z1) and are wound so
                // that their normals point up.
                groundMesh->addTriangle({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1});
                groundMesh->addTriangle({x0, 0, z0}, {x1, 0, z1}, {x1, 0, z0});
            }
        // The shape reads its triangles from groundMesh without copying them, so the mesh is kept
        // as a member for as long as the world is stepped.
        shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(groundMesh.get(), true));
        Body(shapes.back().get(), 0, {0, 0, 0});
        for (int k = 0; k < 24; ++k) {
            // Bullet takes half extents: 0.75 gives the same 1.5 m boxes, at the same places, as
            // BuildTrack.
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.75f, 0.75f, 0.75f)));
            const float a = 6.2831853f * static_cast<float>(k) / 24;
            Body(shapes.back().get(), 0, {150 * std::cos(a), 0.75f, 150 * std::sin(a)});
        }
        raycasterOwner = std::make_unique<btDefaultVehicleRaycaster>(&world);
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.95f, 0.5f, 2.4f)));
        btRigidBody* truck = Body(shapes.back().get(), 2000, {0, 1.0f, 0});
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(1.0f, 0.8f, 2.0f)));
        btRigidBody* trailer = Body(shapes.back().get(), 900, {0, 1.2f, -6.2f});
        // The front pair comes first, so indices 0 and 1 are the wheels steered below.
        Vehicle(truck, {{-0.85f, -0.2f, 1.55f},
                        {0.85f, -0.2f, 1.55f},
                        {-0.85f, -0.2f, -0.95f},
                        {0.85f, -0.2f, -0.95f},
                        {-0.85f, -0.2f, -1.85f},
                        {0.85f, -0.2f, -1.85f}});
        Vehicle(
            trailer,
            {{-0.85f, -0.4f, -0.3f}, {0.85f, -0.4f, -0.3f}, {-0.85f, -0.4f, -1.1f}, {0.85f, -0.4f, -1.1f}});
        // Both frames name the same world point at the start, so the joint does not snap on the
        // first step: the truck gives (0, 1.0 - 0.2, -2.6) and the trailer (0, 1.2 - 0.4, -6.2 +
        // 3.6), both (0, 0.8, -2.6).
        hitch = std::make_unique<btGeneric6DofSpring2Constraint>(
            *truck, *trailer, btTransform(btQuaternion::getIdentity(), {0, -0.2f, -2.6f}),
            btTransform(btQuaternion::getIdentity(), {0, -0.4f, 3.6f}));
        // Equal lower and upper limits lock the three linear axes, leaving only rotation. The
        // angular limits are radians: about 29 degrees of pitch, 80 of yaw and 11 of roll to
        // either side.
        hitch->setLinearLowerLimit(btVector3(0, 0, 0));
        hitch->setLinearUpperLimit(btVector3(0, 0, 0));
        hitch->setAngularLowerLimit(btVector3(-0.5f, -1.4f, -0.2f));
        hitch->setAngularUpperLimit(btVector3(0.5f, 1.4f, 0.2f));
        // The flag turns off collision between the two linked bodies, so a sharp fold at the hitch
        // makes no contacts.
        world.addConstraint(hitch.get(), true);
        vehicles[0]->setSteeringValue(0.15f, 0);
        vehicles[0]->setSteeringValue(0.15f, 1);
        // The same 240 warm-up steps as VehicleTrack, so both rigs are timed after the same
        // simulated time.
        for (int i = 0; i < 240; ++i) Step();
    }
    /// Throttle up to the truck's top speed (8 m/s), then coast; then one fixed step.
    void Step() {
        // The speed comes in km/h, so 8 m/s is compared as 28.8. It is the value left by the
        // previous step.
        const float force = vehicles[0]->getCurrentSpeedKmHour() < 8 * 3.6f ? 1500.0f : 0.0f;
        // A wheel keeps its engine force until it is set again, so coasting needs the zero written
        // to all six.
        for (int i = 0; i < 6; ++i) vehicles[0]->applyEngineForce(force, i);
        // With no substeps allowed, Bullet advances exactly once by the given time instead of
        // saving up time for its own fixed step. The vehicles are updated inside this call.
        world.stepSimulation(kStep, 0);
    }
    // The world's destructor still walks the objects it holds, and the bodies are gone by then, so
    // everything is taken out here. The joint goes first, while both of its bodies are alive.
    ~BulletRig() {
        world.removeConstraint(hitch.get());
        for (auto& v : vehicles) world.removeVehicle(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

/// Bullet's closest-hit ray query, seeing only what the game's ray batch sees: colliders on
/// the ray's layers that are not triggers.
struct LayerRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    int layerMask;
    LayerRayCallback(const btVector3& from, const btVector3& to, int mask)
        : ClosestRayResultCallback(from, to), layerMask(mask) {}
    // Relies on each shape's user pointer being its Collider; a shape without one is not seen. The
    // layer picks one bit of the mask: for layer 3 and mask 8, 8 >> 3 is 1, so the shape is seen.
    // The unsigned cast keeps the shift free of sign bits.
    static bool Sees(const btCollisionShape* shape, int mask) {
        const auto* c = static_cast<const Collider*>(shape->getUserPointer());
        return c && !c->IsTrigger() && ((static_cast<unsigned>(mask) >> c->GetGameObject()->Layer()) & 1u);
    }
    // Replaces Bullet's own group and mask test, and runs before the exact ray test. The answer is
    // for a whole object, so a compound is let through as soon as one of its children is visible.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = o->getCollisionShape();
        if (!shape) return false;
        if (!shape->isCompound()) return Sees(shape, layerMask);
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (Sees(compound->getChildShape(i), layerMask)) return true;
        return false;
    }
};

// Each iteration runs one game step in timed halves, replays that step's wheel rays in two ways,
// then steps the Bullet rig. Only the game's half is reported as the benchmark's time; the other
// spans are summed in seconds and come out as counters.
void BM_VehicleFixedStep(benchmark::State& state) {
    VehicleTrack track;
    // Valid only once the track has started the application and physics, so it is fetched after
    // it.
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().Dynamics();
    std::vector<RaycastCommand> commands;
    std::vector<RaycastHit> hits(32);
    BulletRig rig;
    double game = 0, rays = 0, bulletRays = 0, solver = 0, bulletVehicle = 0;
    int rayCount = 0;
    uint64_t gameAllocations = 0;
    // Room for the rays up front, so collecting them does not normally grow the vector.
    commands.reserve(256);
    for (auto _ : state) {
        // The allocation counter is read outside the two clock readings, so its own cost stays out
        // of the game's time.
        const uint64_t a0 = hitch::bench::AllocationCount();
        const auto t0 = Clock::now();
        track.GameWork();
        const auto t1 = Clock::now();
        gameAllocations += hitch::bench::AllocationCount() - a0;
        Physics::Simulate(kStep);
        const auto t2 = Clock::now();
        game += Seconds(t0, t1);
        solver += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
        // The same rays again: through our batch, then through Bullet's rayTest one by one. The
        // batch finds the ground's triangles the step has just gathered here, as most steps do.
        // Replayed straight after the step, their branches are already learnt, which favours
        // branching code: the batch's triangle test does not branch, and costs more here (and
        // less inside the step) than a branching one.
        commands.clear();
        // Commands of zero length are left out, so both replays cast the same live rays. They stay
        // grouped by wheel, which the slicing below needs.
        for (WheelController* w : track.wheels)
            for (const RaycastCommand& c : w->RaycastCommands())
                if (c.distance > 0) commands.push_back(c);
        rayCount = static_cast<int>(commands.size());
        const auto t3 = Clock::now();
        for (size_t i = 0; i < track.wheels.size(); ++i) {
            // Each wheel gets one batch of equal size: 160 rays over 10 wheels would make slices
            // of 16. This holds only while the wheels contribute equally many live rays, and no
            // more than the 32 that hits has room for. Each batch overwrites the results of the
            // one before.
            const size_t n = static_cast<size_t>(rayCount) / track.wheels.size();
            Physics::RaycastBatch(std::span<const RaycastCommand>(commands.data() + i * n, n),
                                  std::span<RaycastHit>(hits.data(), n));
        }
        const auto t4 = Clock::now();
        for (const RaycastCommand& c : commands) {
            // rayTest wants two end points, while a command holds a start, a direction and a
            // length.
            const btVector3 from = ToBt(c.from), to = ToBt(c.from + c.direction * c.distance);
            LayerRayCallback cb(from, to, c.layerMask);
            world.rayTest(from, to, cb);
            // Nothing else uses the result, so without this the compiler could drop work whose
            // outcome is unused.
            benchmark::DoNotOptimize(cb.m_closestHitFraction);
        }
        const auto t5 = Clock::now();
        rig.Step();
        const auto t6 = Clock::now();
        rays += Seconds(t3, t4);
        bulletRays += Seconds(t4, t5);
        bulletVehicle += Seconds(t5, t6);
    }
    // The sums are in seconds over the whole run; dividing by the iterations and multiplying by
    // 1e6 gives microseconds per step.
    const double n = static_cast<double>(state.iterations());
    state.counters["game_us"] = game / n * 1e6;
    state.counters["rays_us"] = rays / n * 1e6;
    // The numerator is the replayed batch, timed after the step, not the rays as cast inside it.
    state.counters["ray_share"] = rays / game;
    state.counters["bullet_raytest_us"] = bulletRays / n * 1e6;
    state.counters["game_over_raytest"] = game / bulletRays;
    state.counters["solver_us"] = solver / n * 1e6;
    state.counters["whole_step_us"] = (game + solver) / n * 1e6;
    state.counters["bullet_vehicle_us"] = bulletVehicle / n * 1e6;
    state.counters["whole_over_bullet_vehicle"] = (game + solver) / bulletVehicle;
    // The count from the last iteration, not an average.
    state.counters["rays_per_step"] = rayCount;
    state.counters["game_allocations_per_step"] = static_cast<double>(gameAllocations) / n;
    state.counters["speed_mps"] = track.truck->Rigidbody()->Velocity().magnitude();
}
// Manual time makes the harness use the value from SetIterationTime. A run takes longer than its
// reported time suggests, since the solver, the replays and the Bullet rig also run in each
// iteration.
BENCHMARK(BM_VehicleFixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The Bullet rig alone, on the harness's own clock and without the game's application, as a check
// on the figure taken in the shared loop above.
void BM_BulletRaycastVehicleStep(benchmark::State& state) {
    BulletRig rig;
    for (auto _ : state) rig.Step();
    state.counters["speed_mps"] = rig.vehicles[0]->getCurrentSpeedKmHour() / 3.6;
}
BENCHMARK(BM_BulletRaycastVehicleStep)->Unit(benchmark::kMicrosecond);

}  // namespace
