#include <gtest/gtest.h>

#include "VehicleTestSupport.h"
#include "scene/SceneComponents.h"
#include "scene/SceneElementLiftingPole.h"

namespace hitch::test {
namespace {

using platform::Vector3;

class BarrierDriveTest : public VehicleFixture {};

// A timed pole closing onto the real truck gives way when it touches it, and the kinematic arm
// pushes the truck through the physics rather than passing through it.
TEST_F(BarrierDriveTest, APoleClosingOnTheTruckOpensAgainAndNeverPassesThroughIt) {
    RegisterSceneComponents();
    FlatGround();
    SpawnRig(Vector3::zero(), platform::Quaternion::identity(), false);
    Frames(60);  // settled on the springs
    const Vector3 start = truck->Rigidbody()->Position();

    platform::GameObject* go =
        platform::ObjectLoader::InstantiatePrefab("Assets/Game/Prop/LiftingPole.prefab");
    levelObjects.push_back(go);
    go->GetTransform()->SetPosition({5.3f, 0, start.z});  // the arm closes across the truck's middle
    auto* pole = go->GetComponent<SceneElementLiftingPole>();
    ASSERT_NE(pole, nullptr);
    pole->stayDownTime = 0;
    pole->stayUpTime = 0.5f;
    pole->moveTime = 1.5f;
    pole->OnAfterSceneLoad(pole->SceneName());

    bool closing = false, reversed = false, closedFully = false;
    float lowest = 90;
    for (int i = 0; i < 8 * 60; ++i) {
        const LiftingPoleState before = pole->CurrentState();
        Frames(1);
        const LiftingPoleState now = pole->CurrentState();
        if (now == LiftingPoleState::MoveDown) closing = true;
        if (closing && before == LiftingPoleState::MoveDown && now == LiftingPoleState::MoveUp)
            reversed = true;
        if (closing && now == LiftingPoleState::Down) closedFully = true;
        if (closing && !reversed) lowest = std::min(lowest, pole->CurrentRotateAngle());
        // The truck is never driven down through the ground nor shoved aside.
        const Vector3 p = truck->Rigidbody()->Position();
        ASSERT_GT(p.y, start.y - 0.25f) << "frame " << i;
        ASSERT_LT((Vector3(p.x, 0, p.z) - Vector3(start.x, 0, start.z)).magnitude(), 0.5f) << "frame " << i;
    }
    EXPECT_TRUE(reversed) << "the arm closed without touching the truck";
    EXPECT_FALSE(closedFully) << "the arm went through the truck";
    // The hinge is lower than the chassis top: the arm stopped on the chassis, short of closed.
    EXPECT_GT(lowest, 1);
}

}  // namespace
}  // namespace hitch::test
