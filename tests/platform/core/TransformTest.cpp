/*
 * Builds small hierarchies in a headless app and checks how local values, parents and scenes
 * combine into world poses. Expected positions are worked out by hand or by a round trip through
 * the inverse, with a tolerance; the last test compares rotations bit by bit instead. It also
 * drives the static list of pose reports, which is shared by the transforms, so each round clears
 * it before writing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/core/Scene.h"

namespace transform_test {

using namespace hitch::platform;

namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    // The distance between the points is compared, so eps bounds the combined error of the three
    // axes, not each axis by itself.
    if ((a - b).magnitude() <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

class TransformTest : public ::testing::Test {
protected:
    test::HeadlessApp app;
};

}  // namespace

TEST_F(TransformTest, WorldPoseComposesThroughTheHierarchy) {
    Transform* root = GameObject::Create("Root")->GetTransform();
    Transform* child = GameObject::Create("Child", root)->GetTransform();
    root->SetPosition({10, 0, 0});
    root->SetRotation(Quaternion::AngleAxis(90, Vector3::up()));  // forward turns to right
    root->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});

    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0)
    // and moves by (10, 0, 0) to (12, 0, 0).
    EXPECT_TRUE(Near(child->Position(), {12, 0, 0}));
    EXPECT_TRUE(Near(child->Forward(), Vector3::right()));
    EXPECT_TRUE(Near(child->LossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(root->InverseTransformPoint(child->Position()), {0, 0, 1}));
    // A direction is only rotated and keeps its length, while TransformVector below also applies
    // the scale and gives length 2. Neither adds the root's position.
    EXPECT_TRUE(Near(root->TransformDirection(Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(root->InverseTransformDirection(Vector3::right()), Vector3::forward()));
    EXPECT_TRUE(Near(root->TransformVector({0, 0, 1}), {2, 0, 0}));
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
    Transform* a = GameObject::Create("A")->GetTransform();
    Transform* b = GameObject::Create("B")->GetTransform();
    a->SetPosition({1, 2, 3});
    a->SetRotation(Quaternion::Euler(0, 45, 0));
    b->SetPosition({5, 0, 0});
    b->SetRotation(Quaternion::Euler(0, -30, 10));

    // Passing true keeps the world pose, so the local values must be recomputed against b, which
    // is both moved and turned.
    a->SetParent(b, true);
    EXPECT_TRUE(Near(a->Position(), {1, 2, 3}));
    EXPECT_NEAR(Quaternion::Angle(a->Rotation(), Quaternion::Euler(0, 45, 0)), 0, 0.05f);
    EXPECT_EQ(a->Parent(), b);
    EXPECT_EQ(b->ChildCount(), 1);

    a->SetParent(nullptr, false);  // local values stay, so the world pose changes back to them
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->ChildCount(), 0);

    // Round trip: world -> local -> world for a deep chain.
    Transform* c = GameObject::Create("C", b)->GetTransform();
    Transform* d = GameObject::Create("D", c)->GetTransform();
    c->SetLocalRotation(Quaternion::Euler(20, 30, 40));
    c->SetLocalScale({1, 3, 1});
    // The world position has to be converted back through the rotation and uneven scale of c and
    // the pose of b. Errors add up along that chain, hence the wider tolerance of 1e-3.
    d->SetPosition({-4, 7, 9});
    EXPECT_TRUE(Near(d->Position(), {-4, 7, 9}, 1e-3f));
    EXPECT_TRUE(Near(c->TransformPoint(c->InverseTransformPoint({3, 3, 3})), {3, 3, 3}, 1e-3f));
}

TEST_F(TransformTest, CyclesAreRefusedAndSiblingOrderIsKept) {
    Transform* a = GameObject::Create("A")->GetTransform();
    Transform* b = GameObject::Create("B", a)->GetTransform();
    Transform* c = GameObject::Create("C", a)->GetTransform();
    Debug::SetQuiet(true);
    a->SetParent(b);  // would make a loop
    // The refused call leaves the hierarchy as it was: a is still a root and b still its child.
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(c->GetSiblingIndex(), 1);
    // b was at index 0 and c at 1; moving c to the front pushes b to 1.
    c->SetAsFirstSibling();
    EXPECT_EQ(a->GetChild(0), c);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_EQ(a->Find("B"), b);
    GameObject::Create("E", c);
    // Find takes a path, here child C and then its child E. A missing last part gives null rather
    // than the part that was found.
    EXPECT_EQ(a->Find("C/E")->GetGameObject()->Name(), "E");
    EXPECT_EQ(a->Find("C/X"), nullptr);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform* t = GameObject::Create("Eye")->GetTransform();
    t->SetPosition({0, 0, 0});
    t->LookAt(Vector3{3, 0, 0});
    EXPECT_TRUE(Near(t->Forward(), Vector3::right()));
    EXPECT_TRUE(Near(t->Up(), Vector3::up()));
    const uint64_t before = t->PoseVersion();
    t->SetLocalPosition({1, 0, 0});
    EXPECT_GT(t->PoseVersion(), before);
}

TEST_F(TransformTest, ParentingAcrossScenesMovesTheChild) {
    Scene* level = SceneManager::CreateScene("Level_1");
    GameObject* inLevel = GameObject::Create("Ground", nullptr, level);
    GameObject* loose = GameObject::Create("Prop");
    EXPECT_EQ(loose->GetScene(), SceneManager::GetActiveScene());
    loose->GetTransform()->SetParent(inLevel->GetTransform());
    EXPECT_EQ(loose->GetScene(), level);
    // The count includes children: Ground is a root of the level and Prop now sits below it.
    EXPECT_EQ(level->ObjectCount(), 2);
    SceneManager::UnloadScene(level);
    // Objects of an unloaded scene report themselves destroyed at once; the lookup by name is
    // checked after a frame has run.
    EXPECT_TRUE(loose->IsDestroyed());
    app.Frames(1);
    EXPECT_EQ(SceneManager::GetSceneByName("Level_1"), nullptr);
}

// The remembered world rotation and the pose reports follow every kind of pose write, to the
// transform itself or to an ancestor: a watched transform is reported once per round, an
// unwatched one never, and a destroyed one leaves the reports.
TEST_F(TransformTest, RotationAndPoseReportsFollowEveryPoseWrite) {
    Transform* root = GameObject::Create("Root")->GetTransform();
    Transform* mid = GameObject::Create("Mid", root)->GetTransform();
    Transform* leaf = GameObject::Create("Leaf", mid)->GetTransform();
    Transform* other = GameObject::Create("Other")->GetTransform();
    // Float products depend on their grouping, so this multiplies from the leaf upwards. Grouping
    // it as (root * mid) * leaf could differ in the last bits and fail the memcmp below.
    const auto chain = [&] { return root->LocalRotation() * (mid->LocalRotation() * leaf->LocalRotation()); };
    // The order matters: each write builds on the state left by the one before, and the
    // re-parenting comes last because root is then no longer an ancestor of leaf.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"root turns",
         [&] {
             root->SetLocalRotation(Quaternion::Euler({0, 30, 0}));
         }},
        {"mid turns in world space",
         [&] {
             mid->SetRotation(Quaternion::Euler({10, 0, 0}));
         }},
        {"physics writes mid back",
         [&] {
             mid->SetPositionAndRotationSilently({1, 2, 3}, Quaternion::Euler({0, 0, 20}));
         }},
        {"leaf rotates about itself",
         [&] {
             leaf->Rotate({0, 15, 0});
         }},
        {"root moves only",
         [&] {
             // The leaf's rotation stays the same here, but its world position moves, so a report
             // is still due.
             root->SetPosition({4, 0, 0});
         }},
        {"mid is re-parented to the root's sibling", [&] { mid->SetParent(other, false); }},
    };
    leaf->WatchPose(7);
    ASSERT_TRUE(leaf->PoseWatched());
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        (void)leaf->Rotation();  // remembered before the write
        Transform::ClearPoseReports();
        write();
        // The second write must not add a second report before the list is cleared.
        write();
        // After the last write, other takes root's place in the product.
        const Quaternion want = mid->Parent() == other
                                    ? other->LocalRotation() * (mid->LocalRotation() * leaf->LocalRotation())
                                    : chain();
        const Quaternion got = leaf->Rotation();
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0);
        EXPECT_EQ(Transform::PoseReports(), std::vector<Transform*>{leaf});
        EXPECT_EQ(leaf->PoseWatchTag(), 7u);
    }
    Transform::ClearPoseReports();
    // mid now hangs below other, so this move reports leaf. The list must hold that entry before
    // the destroy, or finding it empty afterwards would prove nothing.
    other->SetPosition({0, 1, 0});
    ASSERT_EQ(Transform::PoseReports().size(), 1u);
    Object::Destroy(leaf->GetGameObject());
    app.Frames(1);
    EXPECT_TRUE(Transform::PoseReports().empty());
    Transform::UnwatchAllPoses();
    EXPECT_FALSE(mid->PoseWatched());
}

}  // namespace transform_test
