#include "platform/physics/Physics.h"
#include <algorithm>
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/physics/Animator.h"
#include "platform/physics/PhysicsWorld.h"

namespace hitch::platform {

namespace {

struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    uint32_t matrix[32];  // bit j of row i: layers i and j collide
    bool queriesHitTriggers = true;
    int solverIterations = 10;
    Settings() { std::fill(std::begin(matrix), std::end(matrix), 0xFFFFFFFFu); }
};

Settings& S() {
    static Settings settings;
    return settings;
}

void Changed() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SettingsChanged();
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && S().queriesHitTriggers);
}

int gStepHook = 0, gInterpolateHook = 0, gAnimatorHook = 0;

}  // namespace

Vector3 Physics::Gravity() { return S().gravity; }

void Physics::SetGravity(Vector3 gravity) {
    S().gravity = gravity;
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->Dynamics().setGravity(ToBt(gravity));
        w->SettingsChanged();
    }
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    auto& m = S().matrix;
    if (ignore) {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    } else {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    }
    Changed();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (S().matrix[layer1] & (1u << layer2)) == 0;
}

int Physics::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? static_cast<int>(S().matrix[layer]) : 0;
}

bool Physics::QueriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { S().queriesHitTriggers = hit; }

int Physics::DefaultSolverIterations() { return S().solverIterations; }

void Physics::SetDefaultSolverIterations(int iterations) {
    S().solverIterations = std::max(iterations, 1);
    Changed();
}

void Physics::ResetSettings() {
    S() = Settings();
    Changed();
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), nullptr);
}

void Physics::RaycastBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> results) {
    PhysicsWorld::Get().RaycastBatch(commands, results);
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(position, radius, layerMask, HitTriggers(triggers), results);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found(64);
    for (;;) {
        int n = OverlapSphereNonAlloc(position, radius, found, layerMask, triggers);
        if (n < static_cast<int>(found.size())) {
            found.resize(static_cast<size_t>(n));
            return found;
        }
        found.resize(found.size() * 2);
    }
}

void Physics::Simulate(float step) { PhysicsWorld::Get().Step(step); }

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

void Physics::InstallLoopHooks() {
    // Removing first keeps exactly one copy, also after PlayerLoop::Clear dropped ours.
    PlayerLoop::RemoveHook(gStepHook);
    PlayerLoop::RemoveHook(gInterpolateHook);
    PlayerLoop::RemoveHook(gAnimatorHook);
    gStepHook = PlayerLoop::AddHook(LoopStage::PhysicsStep, "Physics.Simulate",
                                    [] { PhysicsWorld::Get().Step(Time::FixedDeltaTime()); });
    // Right after the fixed steps: blend rendered poses by the time left over in the accumulator.
    gInterpolateHook = PlayerLoop::AddHook(LoopStage::UIInput, "Physics.Interpolate", [] {
        PhysicsWorld* w = PhysicsWorld::Current();
        if (!w) return;
        const TimeState& ts = TimeState::Get();
        float step = ts.fixedDeltaTime;
        w->Interpolate(step > 0 ? static_cast<float>(ts.fixedAccumulator / step) : 1.0f);
    });
    // The animation update runs after the scripts' Update, as the engine's does.
    gAnimatorHook = PlayerLoop::AddHook(LoopStage::TweenUpdate, "Animator.Update",
                                        [] { Animator::UpdateAll(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

}  // namespace hitch::platform
