/*
 * Holds the process-wide physics settings, forwards queries and steps to the single PhysicsWorld,
 * hooks physics into the frame loop and fills components from asset fields. The settings live
 * outside the world: a setter stores the value first and notifies a world only if one exists,
 * while a new world reads them when it is created. Queries and Simulate create the world on
 * demand; hashing and the interpolation hook only look for one. The component Read functions call
 * a setter only when its field is present, so what an asset file leaves out keeps its value.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fnv1a.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/physics/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace hitch::platform {

namespace {

// The constructor sets every bit, so all layers collide with each other until IgnoreLayerCollision
// clears a pair.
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

// Current() keeps a settings change from creating a world; one made later reads the settings in
// its constructor.
void Changed() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SettingsChanged();
}

// Rows of the matrix and shifts of a 32-bit value both need 0 to 31; shifting by 32 or more is
// undefined.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && S().queriesHitTriggers);
}

// Handles of the installed hooks, 0 until InstallLoopHooks has run; it needs them to take out its
// earlier copies.
int gStepHook = 0, gInterpolateHook = 0, gAnimatorHook = 0;

}  // namespace

Vector3 Physics::Gravity() {
    return S().gravity;
}

void Physics::SetGravity(Vector3 gravity) {
    // The value is stored first because SettingsChanged reads it back through Gravity().
    S().gravity = gravity;
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->Dynamics().setGravity(ToBt(gravity));
        w->SettingsChanged();
    }
}

// Writes both halves of the pair, since the matrix must stay symmetric: the world's broadphase
// filter tests one direction only. Ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row
// 5. With equal layers both lines touch the same bit. A layer outside 0 to 31 leaves everything as
// it is.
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

// The row as a signed mask: a layer that collides with everything gives -1, the same as
// LayerMask::kAllLayers; an invalid layer gives 0, no layers.
int Physics::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? static_cast<int>(S().matrix[layer]) : 0;
}

bool Physics::QueriesHitTriggers() {
    return S().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    // Needs no Changed(), because HitTriggers reads the flag anew for each query.
    S().queriesHitTriggers = hit;
}

int Physics::DefaultSolverIterations() {
    return S().solverIterations;
}

// Zero or less becomes 1. Changed() carries the number into Bullet's solver info when a world
// exists.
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
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers),
                                       &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers),
                                       nullptr);
}

void Physics::RaycastBatch(std::span<const RaycastCommand> commands, std::span<RaycastHit> results) {
    PhysicsWorld::Get().RaycastBatch(commands, results);
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(position, radius, layerMask, HitTriggers(triggers), results);
}

// Repeats the query with a doubled buffer until at least one slot stays free, because a full
// buffer cannot be told from a truncated one. With 100 overlaps the first pass fills 64 slots and
// the second finds 100 of 128; exactly 64 overlaps also cost a second pass.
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

void Physics::Simulate(float step) {
    PhysicsWorld::Get().Step(step);
}

void Physics::HashState(Fnv1a& hash) {
    // No world yet hashes as an empty one: a world left by an earlier run in this process
    // must not tell the runs apart.
    if (const PhysicsWorld* w = PhysicsWorld::Current())
        w->HashState(hash);
    else
        hash.Add(uint64_t{0});
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

void Physics::InstallLoopHooks() {
    // Removing first keeps exactly one copy, also after PlayerLoop::Clear dropped ours.
    PlayerLoop::RemoveHook(gStepHook);
    PlayerLoop::RemoveHook(gInterpolateHook);
    PlayerLoop::RemoveHook(gAnimatorHook);
    // The step length is read when the hook runs, so a changed fixed delta time needs no new hook.
    gStepHook = PlayerLoop::AddHook(LoopStage::PhysicsStep, "Physics.Simulate",
                                    [] { PhysicsWorld::Get().Step(Time::FixedDeltaTime()); });
    // Right after the fixed steps: blend rendered poses by the time left over in the accumulator.
    gInterpolateHook = PlayerLoop::AddHook(LoopStage::UIInput, "Physics.Interpolate", [] {
        PhysicsWorld* w = PhysicsWorld::Current();
        if (!w) return;
        const TimeState& ts = TimeState::Get();
        float step = ts.fixedDeltaTime;
        // Share of a step that has passed since the last fixed one: 0.005 s left over from steps
        // of 0.02 s blend at 0.25. A step of zero or less has no such share, so it passes 1.
        w->Interpolate(step > 0 ? static_cast<float>(ts.fixedAccumulator / step) : 1.0f);
    });
    // The animation update runs after the scripts' Update, as the engine's does.
    gAnimatorHook = PlayerLoop::AddHook(LoopStage::TweenUpdate, "Animator.Update", [] {
        // Both clocks are passed because each animator has its own update mode, normal or
        // unscaled.
        Animator::UpdateAll(Time::DeltaTime(), Time::UnscaledDeltaTime());
    });
}

// ---------------------------------------------------------------------------------------------
// Asset fields

namespace {

// The names follow the declaration order of PhysicMaterialCombine; a mode added there belongs at
// the same place in this list.
void ReadMaterial(FieldReader& r, PhysicMaterial& m) {
    r.Read("name", m.name);
    r.Read("dynamicFriction", m.dynamicFriction);
    r.Read("staticFriction", m.staticFriction);
    r.Read("bounciness", m.bounciness);
    const std::vector<std::string> combine = {"Average", "Minimum", "Multiply", "Maximum"};
    r.ReadEnum("frictionCombine", m.frictionCombine, combine);
    r.ReadEnum("bounceCombine", m.bounceCombine, combine);
}

// The fields common to the collider types; each collider's Read calls this before reading its own.
// The current values seed the locals, and a setter runs only when Read reports the field.
void ReadColliderFields(Collider& c, FieldReader& r) {
    bool trigger = c.IsTrigger();
    if (r.Read("isTrigger", trigger)) c.SetIsTrigger(trigger);
    bool enabled = c.Enabled();
    if (r.Read("enabled", enabled)) c.SetEnabled(enabled);
    r.ReadObject("material", [&](FieldReader& m) {
        // Each material block makes its own object, so two colliders with equal blocks in a file
        // do not share a material and changing one leaves the other alone.
        auto material = std::make_shared<PhysicMaterial>();
        ReadMaterial(m, *material);
        c.SetMaterial(std::move(material));
    });
}

// A radius or length no level can hold, or a negative one, is never meant.
void CheckExtent(FieldReader& r, const char* field, float value) {
    if (value < 0) r.Fail(field, "must not be negative");
    if (value > Physics::MaxShapeExtent)
        r.Fail(field, "must be at most " + std::to_string(static_cast<int>(Physics::MaxShapeExtent)) +
                          " m, larger than any level");
}

// Limit, spring and drive blocks are read field by field into the joint's own struct, so a partial
// block changes only what it names. The struct is written directly; ConfigurableJoint::Read calls
// ApplySettings afterwards.
void ReadLimit(FieldReader& r, const char* field, SoftJointLimit& limit) {
    r.ReadObject(field, [&](FieldReader& l) {
        l.Read("limit", limit.limit);
        l.Read("bounciness", limit.bounciness);
        l.Read("contactDistance", limit.contactDistance);
    });
}

void ReadSpring(FieldReader& r, const char* field, SoftJointLimitSpring& spring) {
    r.ReadObject(field, [&](FieldReader& l) {
        l.Read("spring", spring.spring);
        l.Read("damper", spring.damper);
    });
}

void ReadDrive(FieldReader& r, const char* field, JointDrive& drive) {
    r.ReadObject(field, [&](FieldReader& l) {
        l.Read("positionSpring", drive.positionSpring);
        l.Read("positionDamper", drive.positionDamper);
        l.Read("maximumForce", drive.maximumForce);
    });
}

}  // namespace

// The locals f and flag are reused from field to field; a setter runs only after its own Read
// succeeded, so a leftover value does not reach the next one.
void Rigidbody::Read(Rigidbody& b, FieldReader& r) {
    float f = 0;
    bool flag = false;
    if (r.Read("mass", f)) {
        // Written as !(f > 0) so that NaN is refused along with zero and negative values.
        if (!(f > 0)) r.Fail("mass", "must be greater than 0");
        b.SetMass(f);
    }
    if (r.Read("drag", f)) b.SetDrag(f);
    if (r.Read("angularDrag", f)) b.SetAngularDrag(f);
    if (r.Read("maxAngularVelocity", f)) b.SetMaxAngularVelocity(f);
    if (r.Read("useGravity", flag)) b.SetUseGravity(flag);
    if (r.Read("isKinematic", flag)) b.SetIsKinematic(flag);
    RigidbodyInterpolation interpolation = b.Interpolation();
    if (r.ReadEnum("interpolation", interpolation, {"None", "Interpolate"}))
        b.SetInterpolation(interpolation);
    CollisionDetectionMode mode = b.GetCollisionDetectionMode();
    if (r.ReadEnum("collisionDetectionMode", mode,
                   {"Discrete", "Continuous", "ContinuousDynamic", "ContinuousSpeculative"}))
        b.SetCollisionDetectionMode(mode);
    int constraints = b.Constraints();
    if (r.Read("constraints", constraints)) b.SetConstraints(constraints);
    Vector3 center;
    if (r.Read("centerOfMass", center)) b.SetCenterOfMass(center);
}

void BoxCollider::Read(BoxCollider& c, FieldReader& r) {
    ReadColliderFields(c, r);
    Vector3 v;
    if (r.Read("center", v)) c.SetCenter(v);
    if (r.Read("size", v)) c.SetSize(v);
}

void SphereCollider::Read(SphereCollider& c, FieldReader& r) {
    ReadColliderFields(c, r);
    Vector3 v;
    float f = 0;
    if (r.Read("center", v)) c.SetCenter(v);
    if (r.Read("radius", f)) {
        CheckExtent(r, "radius", f);
        c.SetRadius(f);
    }
}

void CapsuleCollider::Read(CapsuleCollider& c, FieldReader& r) {
    ReadColliderFields(c, r);
    Vector3 v;
    float f = 0;
    int direction = 0;
    if (r.Read("center", v)) c.SetCenter(v);
    if (r.Read("radius", f)) {
        CheckExtent(r, "radius", f);
        c.SetRadius(f);
    }
    if (r.Read("height", f)) {
        CheckExtent(r, "height", f);
        c.SetHeight(f);
    }
    if (r.Read("direction", direction)) {
        if (direction < 0 || direction > 2) r.Fail("direction", "must be 0 (x), 1 (y) or 2 (z)");
        c.SetDirection(direction);
    }
}

// A mesh comes by name through the resolver or inline as vertices and triangles. The inline form
// is read second, so it replaces a named mesh when a file gives both.
void MeshCollider::Read(MeshCollider& c, FieldReader& r) {
    ReadColliderFields(c, r);
    bool convex = false;
    if (r.Read("convex", convex)) c.SetConvex(convex);
    std::string name;
    if (r.Read("sharedMesh", name)) {
        const auto& resolve = MeshCollider::GetMeshResolver();
        std::shared_ptr<const CollisionMesh> mesh = resolve ? resolve(name) : nullptr;
        if (!mesh) r.Fail("sharedMesh", "no mesh named \"" + name + "\"");
        c.SetSharedMesh(std::move(mesh));
    }
    std::vector<float> flat;
    std::vector<int> triangles;
    bool hasVertices = r.Read("vertices", flat);
    bool hasTriangles = r.Read("triangles", triangles);
    if (hasVertices || hasTriangles) {
        if (!hasVertices || !hasTriangles)
            r.Fail(hasVertices ? "triangles" : "vertices", "is missing (vertices and triangles go together)");
        if (flat.size() % 3 != 0) r.Fail("vertices", "must hold x, y, z triples");
        std::vector<Vector3> vertices;
        // Writing the bound as i + 2 < size avoids size - 2, which would wrap round for an empty
        // list since size_t is unsigned. Six floats give i = 0 and 3, two vertices.
        for (size_t i = 0; i + 2 < flat.size(); i += 3)
            vertices.push_back({flat[i], flat[i + 1], flat[i + 2]});
        // The mesh constructor reports bad input with std::invalid_argument; turning it into a
        // field failure ties the message to the place in the asset file.
        try {
            c.SetSharedMesh(
                std::make_shared<CollisionMesh>(r.Path(), std::move(vertices), std::move(triangles)));
        } catch (const std::invalid_argument& e) {
            r.Fail("triangles", e.what());
        }
    }
}

void ConfigurableJoint::Read(ConfigurableJoint& j, FieldReader& r) {
    Vector3 v;
    bool flag = false;
    if (r.Read("anchor", v)) j.SetAnchor(v);
    if (r.Read("connectedAnchor", v)) j.SetConnectedAnchor(v);
    if (r.Read("autoConfigureConnectedAnchor", flag)) j.SetAutoConfigureConnectedAnchor(flag);
    if (r.Read("axis", v)) j.SetAxis(v);
    if (r.Read("secondaryAxis", v)) j.SetSecondaryAxis(v);
    const std::vector<std::string> motions = {"Locked", "Limited", "Free"};
    const char* motionFields[6] = {"xMotion",        "yMotion",        "zMotion",
                                   "angularXMotion", "angularYMotion", "angularZMotion"};
    // Index i is both the place in motionFields and the axis number given to SetMotion. The Free
    // in m is only a placeholder, as SetMotion is skipped when the field is absent.
    for (int i = 0; i < 6; ++i) {
        ConfigurableJointMotion m = ConfigurableJointMotion::Free;
        if (r.ReadEnum(motionFields[i], m, motions)) j.SetMotion(i, m);
    }
    ReadLimit(r, "linearLimit", j.linearLimit);
    ReadLimit(r, "lowAngularXLimit", j.lowAngularXLimit);
    ReadLimit(r, "highAngularXLimit", j.highAngularXLimit);
    ReadLimit(r, "angularYLimit", j.angularYLimit);
    ReadLimit(r, "angularZLimit", j.angularZLimit);
    ReadSpring(r, "linearLimitSpring", j.linearLimitSpring);
    ReadSpring(r, "angularXLimitSpring", j.angularXLimitSpring);
    ReadSpring(r, "angularYZLimitSpring", j.angularYZLimitSpring);
    ReadDrive(r, "xDrive", j.xDrive);
    ReadDrive(r, "yDrive", j.yDrive);
    ReadDrive(r, "zDrive", j.zDrive);
    ReadDrive(r, "angularXDrive", j.angularXDrive);
    ReadDrive(r, "angularYZDrive", j.angularYZDrive);
    r.Read("targetPosition", j.targetPosition);
    r.Read("targetRotation", j.targetRotation);
    r.Read("targetVelocity", j.targetVelocity);
    r.Read("targetAngularVelocity", j.targetAngularVelocity);
    r.Read("breakForce", j.breakForce);
    r.Read("breakTorque", j.breakTorque);
    r.Read("enableCollision", j.enableCollision);
    // Has tells an absent field, which keeps the present connection, from a null reference, which
    // sets a null body. The reference may name a rigid body or a game object, whose Rigidbody is
    // then looked up; an object that yields neither is a failure.
    if (r.Has("connectedBody")) {
        Object* o = r.ReadReference("connectedBody");
        Rigidbody* body = dynamic_cast<Rigidbody*>(o);
        if (!body)
            if (auto* go = dynamic_cast<GameObject*>(o)) body = go->GetComponent<Rigidbody>();
        if (o && !body) r.Fail("connectedBody", "refers to an object without a rigid body");
        j.SetConnectedBody(body);
    }
    // Must stay last: the limits, springs, drives, targets and break values above go straight into
    // the fields, past any setter, and have to be in place before this call.
    j.ApplySettings();
}

void Animator::Read(Animator& a, FieldReader& r) {
    float f = 0;
    bool flag = false;
    if (r.Read("speed", f)) a.SetSpeed(f);
    if (r.Read("applyRootMotion", flag)) a.SetApplyRootMotion(flag);
    AnimatorUpdateMode mode = a.UpdateMode();
    if (r.ReadEnum("updateMode", mode, {"Normal", "UnscaledTime"})) a.SetUpdateMode(mode);
    Vector3 v;
    if (r.Read("rootVelocity", v)) a.SetRootVelocity(v);
    if (r.Read("rootAngularVelocity", v)) a.SetRootAngularVelocity(v);
}

// The list matches the component Read functions above; a type added to them needs a line here too.
void Physics::RegisterComponents() {
    ComponentRegistry::Register<Rigidbody>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<CapsuleCollider>();
    ComponentRegistry::Register<MeshCollider>();
    ComponentRegistry::Register<ConfigurableJoint>();
    ComponentRegistry::Register<Animator>();
}

}  // namespace hitch::platform
