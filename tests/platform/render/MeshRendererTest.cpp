/*
 * Checks what a mesh renderer remembers between calls, its world bounds and its prepared draws, by
 * changing something and asking again. The first test takes one object through a chain of edits,
 * each building on the last, so its expected numbers depend on the order. The second is a table of
 * independent cases: each gets a new box, prepares it, applies one change between two frames, and
 * prepares it again. The headless app in the fixture supplies those frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../core/CoreTestSupport.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace mesh_renderer_test {

using namespace hitch::platform;

namespace {

// The app is a member, so it exists before the test body makes its first object and goes away
// after the body ends.
class MeshRendererTest : public ::testing::Test {
protected:
    test::HeadlessApp app;
};

// Extents are half sizes: a unit box has 0.5 on each axis. Comparing component by component makes
// a failure name the axis that is off.
void ExpectBounds(const Bounds& b, Vector3 centre, Vector3 extents) {
    EXPECT_NEAR(b.center.x, centre.x, 1e-4f);
    EXPECT_NEAR(b.center.y, centre.y, 1e-4f);
    EXPECT_NEAR(b.center.z, centre.z, 1e-4f);
    EXPECT_NEAR(b.extents.x, extents.x, 1e-4f);
    EXPECT_NEAR(b.extents.y, extents.y, 1e-4f);
    EXPECT_NEAR(b.extents.z, extents.z, 1e-4f);
}

}  // namespace

// The remembered filter and bounds follow every change that moves them: a filter added after
// the renderer, a move of the object or of its parent, a rescale, another mesh, new mesh bounds,
// and the filter destroyed.
TEST_F(MeshRendererTest, RememberedBoundsFollowEveryChange) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* go = GameObject::Create("Box", parent->GetTransform());
    go->GetTransform()->SetLocalPosition({1, 0, 0});
    auto* renderer = go->AddComponent<MeshRenderer>();
    // Without a mesh the bounds shrink to a point at the object's own position, not at the world
    // origin.
    ExpectBounds(renderer->WorldBounds(), {1, 0, 0}, {0, 0, 0});  // nothing to draw yet

    auto* filter = go->AddComponent<MeshFilter>();
    filter->SetSharedMesh(Mesh::CreateBox());
    // The renderer has already answered once without a filter, so it must not hold on to that
    // answer.
    ExpectBounds(renderer->WorldBounds(), {1, 0, 0}, {0.5f, 0.5f, 0.5f});

    parent->GetTransform()->SetPosition({0, 5, 0});
    // Only the parent moved. The child's local (1, 0, 0) now ends at (1, 5, 0).
    ExpectBounds(renderer->WorldBounds(), {1, 5, 0}, {0.5f, 0.5f, 0.5f});
    go->GetTransform()->SetLocalScale({2, 2, 2});
    ExpectBounds(renderer->WorldBounds(), {1, 5, 0}, {1, 1, 1});

    auto tall = Mesh::CreateBox();
    // The second argument of Bounds is the full size, so this box has local extents of (0.5, 2,
    // 0.5).
    tall->SetBounds(Bounds({0, 1, 0}, {1, 4, 1}));
    filter->SetSharedMesh(tall);
    // The scale of 2 applies to the local centre as well: 1 * 2 + 5 gives y = 7, and the half
    // height 2 * 2 gives 4.
    ExpectBounds(renderer->WorldBounds(), {1, 7, 0}, {1, 4, 1});
    // The mesh is edited behind the filter's back: no setter of the filter or renderer runs, yet
    // the next question must see the new box.
    tall->SetBounds(Bounds({0, 0, 0}, {1, 1, 1}));
    ExpectBounds(renderer->WorldBounds(), {1, 5, 0}, {1, 1, 1});

    Object::Destroy(filter);
    // The filter must stop counting as soon as it is destroyed, and the answer must stay the same
    // once a frame has passed.
    ExpectBounds(renderer->WorldBounds(), {1, 5, 0}, {0, 0, 0});
    app.Frames(1);
    ExpectBounds(renderer->WorldBounds(), {1, 5, 0}, {0, 0, 0});
}

// The draws a renderer hands every pass are kept between frames; each change that alters
// them must show in the next frame's: the materials, a material's queue and shadow casting,
// a destroyed material or mesh, the layer, the mesh's sub-meshes, another mesh, and a dynamic
// mesh rewritten in place.
TEST_F(MeshRendererTest, PreparedDrawsFollowEveryChangeOfWhatTheyDraw) {
    // Both functions get the live renderer and filter, so the expected pointers and ids can be
    // read after the change instead of being fixed in the table.
    struct Case {
        const char* name;
        std::function<void(GameObject*, MeshRenderer*, MeshFilter*)> change;
        std::function<void(const PreparedDraws&, MeshRenderer*, MeshFilter*)> expect;
    };
    const std::vector<Case> cases = {
        {"materials replaced",
         [](GameObject*, MeshRenderer* r, MeshFilter*) {
             r->SetSharedMaterials({std::make_shared<Material>()});
         },
         [](const PreparedDraws& p, MeshRenderer* r, MeshFilter*) {
             ASSERT_EQ(p.draws.size(), 1u);
             EXPECT_EQ(p.draws[0].material, r->SharedMaterial().get());
             EXPECT_EQ(p.draws[0].batchKey, r->SharedMaterial()->BatchKey());
         }},
        {"own material copied", [](GameObject*, MeshRenderer* r, MeshFilter*) { r->GetMaterial(); },
         [](const PreparedDraws& p, MeshRenderer* r, MeshFilter*) {
             EXPECT_EQ(p.draws[0].material, r->SharedMaterial().get());
         }},
        {"material turned transparent",
         [](GameObject*, MeshRenderer* r, MeshFilter*) { r->SharedMaterial()->SetBlend(BlendMode::Alpha); },
         [](const PreparedDraws& p, MeshRenderer*, MeshFilter*) {
             EXPECT_EQ(p.draws[0].queue, RenderQueue::Transparent);
             // Only the blend mode was set; the queue and the shadow casting must both follow from
             // it.
             EXPECT_FALSE(p.draws[0].castsShadows);
         }},
        {"material destroyed",
         [](GameObject*, MeshRenderer* r, MeshFilter*) { Object::Destroy(r->SharedMaterial().get()); },
         [](const PreparedDraws& p, MeshRenderer*, MeshFilter*) { EXPECT_TRUE(p.draws.empty()); }},
        {"layer changed", [](GameObject* go, MeshRenderer*, MeshFilter*) { go->SetLayer(5); },
         [](const PreparedDraws& p, MeshRenderer*, MeshFilter*) { EXPECT_EQ(p.layerBit, 1u << 5); }},
        {"sub-mesh added",
         [](GameObject*, MeshRenderer*, MeshFilter* f) {
             // The count goes up first, because sub-mesh 1 has to exist before it can take
             // triangles.
             f->SharedMesh()->SetSubMeshCount(2);
             f->SharedMesh()->SetTriangles({0, 1, 2}, 1);
         },
         [](const PreparedDraws& p, MeshRenderer*, MeshFilter* f) {
             // The renderer has a single material, yet the second sub-mesh is still drawn.
             ASSERT_EQ(p.draws.size(), 2u);
             EXPECT_EQ(p.draws[1].subMesh, 1);
             // Sub-meshes share one index buffer, so the second starts where the first one's
             // indices end.
             EXPECT_EQ(p.draws[1].firstIndex, f->SharedMesh()->GetTriangles(0).size());
             EXPECT_EQ(p.draws[1].indexCount, 3u);
         }},
        {"another mesh",
         [](GameObject*, MeshRenderer*, MeshFilter* f) { f->SetSharedMesh(Mesh::CreateSphere()); },
         [](const PreparedDraws& p, MeshRenderer*, MeshFilter* f) {
             EXPECT_EQ(p.draws[0].mesh, f->SharedMesh().get());
             EXPECT_EQ(p.draws[0].meshId, f->SharedMesh()->GetInstanceID());
         }},
        {"mesh destroyed",
         [](GameObject*, MeshRenderer*, MeshFilter* f) { Object::Destroy(f->SharedMesh().get()); },
         [](const PreparedDraws& p, MeshRenderer*, MeshFilter*) { EXPECT_TRUE(p.draws.empty()); }},
        {"dynamic mesh rewritten in place",
         [](GameObject*, MeshRenderer*, MeshFilter* f) {
             // The order matters: the vertices are written through a plain reference, so
             // MarkChanged has to come after the loop to announce the new values.
             Mesh& mesh = *f->SharedMesh();
             mesh.MarkDynamic();
             for (Vector3& v : mesh.EditVertices()) v = v * 4;
             mesh.MarkChanged();
         },
         [](const PreparedDraws& p, MeshRenderer*, MeshFilter*) {
             // The box's half size of 0.5 times 4 is 2.
             EXPECT_NEAR(p.bounds.extents.x, 2.0f, 1e-4f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("Box");
        auto* filter = go->AddComponent<MeshFilter>();
        filter->SetSharedMesh(Mesh::CreateBox());
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<Material>());
        // Prepare returns a pointer, not a copy, so the starting state is checked now and the
        // draws are asked for again after the change.
        const PreparedDraws* before = renderer->Prepare();
        ASSERT_EQ(before->draws.size(), 1u);
        EXPECT_EQ(before->layerBit, 1u);
        // One frame passes before the change so that the draws come from an earlier frame, and one
        // after it so that the change can take effect.
        app.Frames(1);
        c.change(go, renderer, filter);
        app.Frames(1);
        c.expect(*renderer->Prepare(), renderer, filter);
        Object::Destroy(go);
    }
}

}  // namespace mesh_renderer_test
