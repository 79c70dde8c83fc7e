/*
 * Checks spatial queries against colliders at known places, and the building of physics components
 * from JSON fields. The query tests place boxes, spheres, capsules and grid meshes, then cast rays
 * or ask for overlaps and closest points. They never step the simulation, so a moved transform, a
 * new layer, a swapped mesh or a disabled collider has to reach the queries without a step. The
 * registration tests create a component by type name, feed it fields through a reader, and then
 * compare its getters or expect an error that names the bad field.
 */
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>

#include "PhysicsTestSupport.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"

namespace physics_test {

using namespace hitch::platform;
using hitch::platform::test::PhysicsTest;

namespace {

class QueryTest : public PhysicsTest {};

// The unit sphere at the origin reaches x = 1 and y = 1. Near spans x 0.5 to 1.5, Area spans x
// -1.5 to -0.5 and Body spans y 0.7 to 1.7, so these three overlap it, while Far starts at x =
// 4.5.
TEST_F(QueryTest, OverlapSphereFiltersByLayerAndTriggerFlag) {
    GameObject* near = Box("Near", {1, 0, 0}, {1, 1, 1}, false);
    GameObject* far = Box("Far", {5, 0, 0}, {1, 1, 1}, false);
    GameObject* area = Box("Area", {-1, 0, 0}, {1, 1, 1}, false);
    area->GetComponent<BoxCollider>()->SetIsTrigger(true);
    area->SetLayer(9);
    GameObject* body = Box("Body", {0, 1.2f, 0}, {1, 1, 1}, true);
    body->GetComponent<Rigidbody>()->SetUseGravity(false);
    // Three slots for two expected hits: the spare one lets a wrongly included trigger or far box
    // show up in the count instead of being cut off.
    Collider* buffer[3] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, buffer, LayerMask::kAllLayers,
                                             QueryTriggerInteraction::Ignore),
              2);  // near box and the body, not the trigger, not the far box
    // With the mask reduced to layer 9 the solid boxes drop out, so the trigger flag alone decides
    // between one hit here and none below.
    EXPECT_EQ(
        Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, buffer, 1 << 9, QueryTriggerInteraction::Collide), 1);
    EXPECT_EQ(buffer[0], area->GetComponent<BoxCollider>());
    EXPECT_EQ(
        Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, buffer, 1 << 9, QueryTriggerInteraction::Ignore), 0);
    // The buffer bounds the count.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 10.0f, std::span<Collider*>(buffer, 2)), 2);
    (void)near;
    (void)far;
}

TEST_F(QueryTest, ClosestPointIsOnTheSurfaceOrThePointItselfInside) {
    GameObject* box = Box("Box", {0, 0, 0}, {2, 2, 2}, false);
    // Turned 45° about y, the box points a vertical edge along +x. With half extents of 1 that
    // edge lies at sqrt(1 + 1) ≈ 1.414, which is both the closest x for a point far out on the
    // axis and the x extent expected further down.
    box->GetTransform()->SetRotation(Quaternion::Euler(0, 45, 0));
    auto* bc = box->GetComponent<BoxCollider>();
    EXPECT_EQ(bc->ClosestPoint({0.2f, 0.3f, 0}), Vector3(0.2f, 0.3f, 0));
    Vector3 p = bc->ClosestPoint({5, 0, 0});
    EXPECT_NEAR(p.x, std::sqrt(2.0f), 1e-4f);  // the corner of the turned box
    EXPECT_NEAR(p.z, 0, 1e-4f);

    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform()->SetPosition({10, 0, 0});
    // Radius() stays the local 0.5, while WorldRadius() includes the scale: 0.5 × 2 = 1. The
    // closest point below the query at y = 5 is therefore at y = 1.
    ball->GetTransform()->SetLocalScale({2, 2, 2});
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.5f);
    EXPECT_FLOAT_EQ(sphere->WorldRadius(), 1.0f);
    EXPECT_EQ(sphere->ClosestPoint({10, 5, 0}), Vector3(10, 1, 0));

    GameObject* pill = GameObject::Create("Pill");
    pill->GetTransform()->SetPosition({0, 0, 10});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    // The height includes the round caps: 3 in total puts the tip at y = 1.5, and the straight
    // part runs from -1 to 1. A query at y = 0.5 is beside the straight part, so its closest point
    // keeps that y and moves to x = 0.5.
    capsule->SetHeight(3);
    capsule->SetRadius(0.5f);
    EXPECT_EQ(capsule->ClosestPoint({0, 5, 10}), Vector3(0, 1.5f, 10));
    EXPECT_EQ(capsule->ClosestPoint({3, 0.5f, 10}), Vector3(0.5f, 0.5f, 10));

    GameObject* ground = GameObject::Create("Ground");
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->SetSharedMesh(CollisionMesh::Grid("grid", 10, 10));
    // The grid is flat at y = 0 and the point is above its interior, so only y changes.
    Vector3 q = mesh->ClosestPoint({1.3f, 2, -2.1f});
    EXPECT_EQ(q, Vector3(1.3f, 0, -2.1f));

    // The bounds are aligned to the world axes: the 45° turn widens x to about 1.414 but leaves y
    // at 1, since the turn is about y.
    Bounds b = bc->GetBounds();
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-3f);
}

// One batch mixes hits, misses and an empty command, and hits[i] must answer commands[i]. Every
// slot is checked because a miss has to leave a null collider in its own slot without shifting its
// neighbours.
TEST_F(QueryTest, BatchedRaysHitOncePerCommandWithTheSurfacesTrueNormal) {
    GameObject* ground = GameObject::Create("Ground");
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->SetSharedMesh(CollisionMesh::Grid("grid", 20, 20));
    ground->SetLayer(3);
    GameObject* box = Box("Box", {0, 1, 5}, {2, 2, 2}, false);
    GameObject* area = Box("Area", {0, 1, -5}, {2, 2, 2}, false);
    area->GetComponent<BoxCollider>()->SetIsTrigger(true);

    RaycastCommand commands[5];
    // The rays start at heights that give round distances: from y = 3 down to the ground at 0 is
    // 3. Along z, the box centred at 5 with half size 1 has its near face at 4, so the ray from z
    // = 0 reports 4.
    commands[0] = {{0, 3, 0}, Vector3::down(), 5, LayerMask::kAllLayers};      // ground from above
    commands[1] = {{0, -1, 0}, Vector3::up(), 5, 1 << 3};                      // ground from below
    commands[2] = {{0, 1, 0}, Vector3::forward(), 10, LayerMask::kAllLayers};  // the box's face
    // Area keeps the layer it was created with, and the single ray with the same mask at the end
    // of this test does hit it. The miss here therefore comes from the batch passing over
    // triggers, not from the mask.
    commands[3] = {{0, 1, 0}, Vector3::back(), 10, 1 << 0};                    // through the trigger, misses
    commands[4] = {};                                                          // empty
    RaycastHit hits[5];
    Physics::RaycastBatch(commands, hits);
    EXPECT_EQ(hits[0].collider, mesh);
    EXPECT_NEAR(hits[0].distance, 3.0f, 1e-4f);
    EXPECT_EQ(hits[0].normal, Vector3::up());
    EXPECT_GE(hits[0].triangleIndex, 0);
    EXPECT_EQ(hits[1].collider, mesh);
    EXPECT_EQ(hits[1].normal, Vector3::up());  // the back of the face: the normal is not flipped
    EXPECT_EQ(hits[2].collider, box->GetComponent<BoxCollider>());
    EXPECT_NEAR(hits[2].distance, 4.0f, 1e-3f);
    EXPECT_EQ(hits[2].normal, Vector3::back());
    EXPECT_EQ(hits[3].collider, nullptr);
    EXPECT_EQ(hits[4].collider, nullptr);
    EXPECT_EQ(hits[4].distance, 0.0f);
    // A layer mask without the ground's layer misses it.
    RaycastHit hit;
    // Only the mask differs between this call and the next. The ground is in layer 3, so 1 << 0
    // excludes it and 1 << 3 finds it at the same place.
    EXPECT_FALSE(Physics::Raycast({0, 3, 0}, Vector3::down(), hit, 5, 1 << 0));
    EXPECT_TRUE(Physics::Raycast({0, 3, 0}, Vector3::down(), hit, 5, 1 << 3));
    EXPECT_EQ(hit.point, Vector3(0, 0, 0));
    // Single rays hit triggers by default, and not when told to ignore them.
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::back(), hit, 10, 1 << 0));
    EXPECT_FALSE(
        Physics::Raycast({0, 1, 0}, Vector3::back(), hit, 10, 1 << 0, QueryTriggerInteraction::Ignore));
}

TEST_F(QueryTest, BatchedRaysSeeWhereAMeshIsNowNotWhereItWas) {
    // The same fan of rays, batch after batch, while the ground under it moves, changes and goes.
    GameObject* ground = GameObject::Create("Ground");
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->SetSharedMesh(CollisionMesh::Grid("grid", 20, 20));
    // Casts three rays straight down from y = 1 at x, x + 0.2 and x + 0.4, and returns their
    // distances. Using 0 for a miss is unambiguous here, because the ground in this test never
    // rises above y = 0.5 and so no real hit can be at distance 0.
    auto cast = [](float x) {
        std::array<RaycastCommand, 3> fan;
        for (int i = 0; i < 3; ++i) fan[i] = {{x + 0.2f * static_cast<float>(i), 1, 0}, Vector3::down(), 3};
        std::array<RaycastHit, 3> hits;
        Physics::RaycastBatch(fan, hits);
        std::array<float, 3> distances;  // 0: no hit
        for (int i = 0; i < 3; ++i) distances[i] = hits[i].collider ? hits[i].distance : 0;
        return distances;
    };
    using D = std::array<float, 3>;
    EXPECT_EQ(cast(0), (D{1, 1, 1}));
    EXPECT_EQ(cast(0.1f), (D{1, 1, 1}));  // a little further on
    // The fan is repeated unchanged from here on, so a different answer can only come from the
    // ground. Raised to 0.5, it is 1 - 0.5 = 0.5 below the ray origins.
    ground->GetTransform()->SetPosition({0, 0.5f, 0});
    EXPECT_EQ(cast(0.1f), (D{0.5f, 0.5f, 0.5f}));
    // A grid 20 wide centred at x = 30 starts at x = 20, far beyond the rays at 0.1, 0.3 and 0.5.
    ground->GetTransform()->SetPosition({30, 0, 0});
    EXPECT_EQ(cast(0.1f), (D{0, 0, 0}));
    ground->GetTransform()->SetPosition({0, 0, 0});
    EXPECT_EQ(cast(0.1f), (D{1, 1, 1}));
    // Swapping the mesh has to replace the old shape. Half of 0.4 is 0.2, so the ray at 0.1 hits
    // and those at 0.3 and 0.5 pass the edge.
    mesh->SetSharedMesh(CollisionMesh::Grid("small", 0.4f, 1));  // ±0.2 m: only the first ray
    EXPECT_EQ(cast(0.1f), (D{1, 0, 0}));
    mesh->SetEnabled(false);
    EXPECT_EQ(cast(0.1f), (D{0, 0, 0}));
}

// A child collider without a Rigidbody of its own belongs to the parent's body: the hit names the
// child's collider but the parent's Rigidbody. The arm's centre is at world (3, 5, 0), so a radius
// of 0.5 puts the hit at y = 5.5.
TEST_F(QueryTest, RaysHitTheChildCollidersOfABody) {
    GameObject* body = Box("Body", {0, 5, 0}, {1, 1, 1}, true);
    body->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* arm = GameObject::Create("Arm", body->GetTransform());
    arm->GetTransform()->SetLocalPosition({3, 0, 0});
    arm->AddComponent<SphereCollider>()->SetRadius(0.5f);
    arm->SetLayer(4);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, Vector3::down(), hit, 20));
    EXPECT_EQ(hit.collider, arm->GetComponent<SphereCollider>());
    EXPECT_EQ(hit.GetRigidbody(), body->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    // The mask follows the child's own layer, not the body's. Removing layer 4 leaves nothing
    // under this ray, since the body's box ends at x = 0.5.
    EXPECT_FALSE(Physics::Raycast({3, 10, 0}, Vector3::down(), hit, 20, ~(1 << 4)));
}

TEST_F(QueryTest, MovingOrScalingAChildColliderReshapesItsBody) {
    GameObject* body = Box("Body", {0, 5, 0}, {1, 1, 1}, true);
    body->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* arm = GameObject::Create("Arm", body->GetTransform());
    arm->GetTransform()->SetLocalPosition({3, 0, 0});
    arm->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, Vector3::down(), hit, 20));
    // Both ends of the move are tested: the old place must be empty and the new one occupied, so a
    // stale copy of the shape would be noticed.
    arm->GetTransform()->SetLocalPosition({-3, 0, 0});
    EXPECT_FALSE(Physics::Raycast({3, 10, 0}, Vector3::down(), hit, 20));
    ASSERT_TRUE(Physics::Raycast({-3, 10, 0}, Vector3::down(), hit, 20));
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    // Scaling y by 3 stretches the half height from 0.5 to 1.5, so the top goes from 5.5 to 5 +
    // 1.5 = 6.5. With the body at the origin the same arm then tops out at 1.5.
    arm->GetTransform()->SetLocalScale({1, 3, 1});
    ASSERT_TRUE(Physics::Raycast({-3, 10, 0}, Vector3::down(), hit, 20));
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-3f);
    // Moving the whole body moves the child with it.
    body->GetTransform()->SetPosition({0, 0, 0});
    ASSERT_TRUE(Physics::Raycast({-3, 10, 0}, Vector3::down(), hit, 20));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

// The first mesh has a single vertex but uses indices 1 and 2. The second has valid indices, but
// two of them cannot form a whole triangle.
TEST_F(QueryTest, BadMeshDataIsAClearError) {
    EXPECT_THROW(CollisionMesh("broken", {{0, 0, 0}}, {0, 1, 2}), std::invalid_argument);
    EXPECT_THROW(CollisionMesh("short", {{0, 0, 0}, {1, 0, 0}}, {0, 1}), std::invalid_argument);
}

class RegistrationTest : public PhysicsTest {
protected:
    // The base fixture comes first because it starts the application; the types are then
    // registered so that Read can create them by name.
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics::RegisterComponents();
    }
    // Builds a component the way an asset would: created by type name on `go`, then filled from
    // `fields`. The string decides what is built and T only the pointer returned, so a T that does
    // not match gives null. The resolver turns ids in the fields into objects and can be left out
    // when no field refers to one.
    template <class T>
    T* Read(GameObject* go, const std::string& type, const nlohmann::json& fields,
            LocalIdResolver resolver = nullptr) {
        Component* c = ComponentRegistry::Create(type, *go, go->Name());
        // The asset path and the "object.type" label give errors their context; the bad-field test
        // looks for this same path in the message.
        FieldReader reader(fields, "Entity/Test.prefab", go->Name() + "." + type, std::move(resolver));
        ComponentRegistry::Read(type, *c, reader);
        return dynamic_cast<T*>(c);
    }
};

TEST_F(RegistrationTest, AssetFieldsConfigureBodiesCollidersAndJoints) {
    GameObject* truck = GameObject::Create("Truck");
    auto* body = Read<Rigidbody>(
        truck, "Rigidbody",
        {{"mass", 2000.0}, {"drag", 0.1}, {"isKinematic", true}, {"interpolation", "Interpolate"}});
    EXPECT_FLOAT_EQ(body->Mass(), 2000);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->Interpolation(), RigidbodyInterpolation::Interpolate);
    auto* box = Read<BoxCollider>(truck, "BoxCollider",
                                  {{"center", {0, 1, 0}},
                                   {"size", {2, 1, 5}},
                                   {"isTrigger", false},
                                   {"material", {{"dynamicFriction", 0.2}, {"frictionCombine", "Minimum"}}}});
    EXPECT_EQ(box->Size(), Vector3(2, 1, 5));
    EXPECT_FLOAT_EQ(box->EffectiveMaterial().dynamicFriction, 0.2f);
    EXPECT_EQ(box->EffectiveMaterial().frictionCombine, PhysicMaterialCombine::Minimum);
    GameObject* trailer = GameObject::Create("Trailer");
    trailer->GetTransform()->SetPosition({0, 0, -6});
    // The trailer gets its collider before its Rigidbody, the truck the other way round, so both
    // orders of reading are used before the joint links the two.
    Read<BoxCollider>(trailer, "BoxCollider", {{"size", {2, 1, 5}}});
    Read<Rigidbody>(trailer, "Rigidbody", {{"mass", 1000.0}});
    // "#truck" reaches the resolver as "truck", without the mark. The resolver returns the
    // GameObject, yet the joint must end up with the Rigidbody on it. The anchors coincide at the
    // start: -6 + 3 = -3 on the trailer and 0 - 3 = -3 on the truck.
    auto* joint = Read<ConfigurableJoint>(
        trailer, "ConfigurableJoint",
        {{"connectedBody", "#truck"},
         {"anchor", {0, 0, 3}},
         {"connectedAnchor", {0, 0, -3}},
         {"xMotion", "Locked"},
         {"yMotion", "Locked"},
         {"zMotion", "Locked"},
         {"angularYMotion", "Limited"},
         {"angularYLimit", {{"limit", 60.0}}}},
        [&](const std::string& id) -> Object* { return id == "truck" ? truck : nullptr; });
    EXPECT_EQ(joint->ConnectedBody(), body);
    EXPECT_EQ(joint->AngularYMotion(), ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(joint->angularYLimit.limit, 60);
    Steps(1);
    EXPECT_TRUE(joint->IsConnected());
    // Vertices are a flat list of numbers, three per point: nine numbers make three points, and
    // one index triple makes one triangle.
    auto* mesh = Read<MeshCollider>(GameObject::Create("Ground"), "MeshCollider",
                                    {{"vertices", {0, 0, 0, 0, 0, 1, 1, 0, 0}}, {"triangles", {0, 1, 2}}});
    ASSERT_TRUE(mesh->SharedMesh());
    EXPECT_EQ(mesh->SharedMesh()->TriangleCount(), 1);
}

TEST_F(RegistrationTest, BadFieldsAreErrorsThatNameTheField) {
    struct Case {
        std::string type;
        nlohmann::json fields;
        std::string field;
    };
    // Each row pairs one bad field with the name the error must contain. 1e300 and 1e39 are beyond
    // the range of a float, but 1e30 fits in one and must still be refused as a radius, so a check
    // for overflow alone is not enough. The lone mesh vertex is itself valid; it is indices 1 and
    // 2 that point past it, hence "triangles".
    const std::vector<Case> cases = {
        {"Rigidbody", {{"mass", 0.0}}, "mass"},
        {"CapsuleCollider", {{"direction", 3}}, "direction"},
        {"MeshCollider", {{"vertices", {0, 0, 0}}, {"triangles", {0, 1, 2}}}, "triangles"},
        {"MeshCollider", {{"sharedMesh", "nowhere"}}, "sharedMesh"},
        {"ConfigurableJoint", {{"xMotion", "Sideways"}}, "xMotion"},
        {"Rigidbody", {{"mass", -5.0}}, "mass"},
        {"Rigidbody", {{"drag", 1e300}}, "drag"},
        {"SphereCollider", {{"radius", 1e30}}, "radius"},
        {"SphereCollider", {{"radius", -1.0}}, "radius"},
        {"CapsuleCollider", {{"height", -2.0}}, "height"},
        {"BoxCollider", {{"size", {1.0, 1e39, 1.0}}}, "size"},
    };
    for (const Case& c : cases) {
        // A new object per row keeps a half-read component from one case out of the next.
        GameObject* go = GameObject::Create("Obj");
        try {
            // Component is the common base, as the concrete type varies by row. The failure line
            // after this is reached only if nothing was thrown, and an exception other than
            // AssetError is not caught here.
            Read<Component>(go, c.type, c.fields);
            ADD_FAILURE() << c.type << " accepted " << c.fields.dump();
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Entity/Test.prefab"), std::string::npos) << e.what();
        }
    }
}

}  // namespace

}  // namespace physics_test
