#include <gtest/gtest.h>

#include "../core/CoreTestSupport.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace hitch::platform;

namespace {

class MeshRendererTest : public ::testing::Test {
protected:
    test::HeadlessApp app;
};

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
    ExpectBounds(renderer->WorldBounds(), {1, 0, 0}, {0, 0, 0});  // nothing to draw yet

    auto* filter = go->AddComponent<MeshFilter>();
    filter->SetSharedMesh(Mesh::CreateBox());
    ExpectBounds(renderer->WorldBounds(), {1, 0, 0}, {0.5f, 0.5f, 0.5f});

    parent->GetTransform()->SetPosition({0, 5, 0});
    ExpectBounds(renderer->WorldBounds(), {1, 5, 0}, {0.5f, 0.5f, 0.5f});
    go->GetTransform()->SetLocalScale({2, 2, 2});
    ExpectBounds(renderer->WorldBounds(), {1, 5, 0}, {1, 1, 1});

    auto tall = Mesh::CreateBox();
    tall->SetBounds(Bounds({0, 1, 0}, {1, 4, 1}));
    filter->SetSharedMesh(tall);
    ExpectBounds(renderer->WorldBounds(), {1, 7, 0}, {1, 4, 1});
    tall->SetBounds(Bounds({0, 0, 0}, {1, 1, 1}));
    ExpectBounds(renderer->WorldBounds(), {1, 5, 0}, {1, 1, 1});

    Object::Destroy(filter);
    ExpectBounds(renderer->WorldBounds(), {1, 5, 0}, {0, 0, 0});
    app.Frames(1);
    ExpectBounds(renderer->WorldBounds(), {1, 5, 0}, {0, 0, 0});
}
