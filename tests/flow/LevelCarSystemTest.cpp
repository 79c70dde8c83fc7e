/*
 * Covers loading the truck and trailer for a level: where they are placed, how the joint couples
 * them, the order their components run in, and what a second load does with pooled entities.
 * SpawnRig does the first load and leaves the results in truck and trailer; the later tests also
 * call LoadAsync directly and step frames until its task completes. Removing LevelCarSystem hides
 * both vehicles, and the next load must bring them back in working order.
 */
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "../vehicle/VehicleTestSupport.h"
#include "flow/LevelCarSystem.h"
#include "platform/core/TypeName.h"
#include "vehicle/CarFxEffectEngineSmoke.h"
#include "vehicle/CarFxEffectFirework.h"

namespace hitch::test {
namespace {

using platform::Quaternion;
using platform::Vector3;

class LevelCarSystemTest : public VehicleFixture {
protected:
    // Returns the component class names in run order. Each priority is checked to be 0 on the way,
    // so the order under test cannot come from differing priorities.
    std::vector<std::string> RunOrder(LightweightMonoBehaviour* owner) {
        std::vector<LightweightComponent*> components;
        owner->GetComponentsInRunOrder(components);
        std::vector<std::string> names;
        for (LightweightComponent* c : components) {
            EXPECT_EQ(c->Priority(), 0) << platform::DemangledName(typeid(*c));
            names.push_back(platform::DemangledName(typeid(*c)));
        }
        return names;
    }
};

TEST_F(LevelCarSystemTest, LoadPlacesTheTruckAtTheSpawnPointAndCouplesTheTrailer) {
    FlatGround();
    const Vector3 spawn{12, 0, -7};
    // A turned heading and a point away from the origin make a load that ignored either of them
    // fail.
    const Quaternion heading = Quaternion::Euler(0, 35, 0);
    SpawnRig(spawn, heading);
    // Placed at the spawn point; the frame that finished loading may have let it sink a little.
    for (Vector3 p : {truck->GetTransform()->Position(), truck->Rigidbody()->Position()}) {
        EXPECT_NEAR(p.x, spawn.x, 1e-3f);
        EXPECT_NEAR(p.z, spawn.z, 1e-3f);
        EXPECT_NEAR(p.y, spawn.y, 0.01f);
    }
    EXPECT_EQ(truck->GetTransform()->Rotation(), heading);
    // The two coupling points must meet in world space. The joint's own anchors, checked below,
    // are local to their bodies and are therefore compared with local positions.
    EXPECT_LT((truck->JointAnchor()->Position() - trailer->JointAnchor()->Position()).magnitude(), 1e-4f);
    EXPECT_EQ(trailer->GetTransform()->Rotation(), heading);
    platform::ConfigurableJoint* joint = trailer->Joint();
    EXPECT_EQ(joint->ConnectedBody(), truck->Rigidbody());
    EXPECT_EQ(joint->Anchor(), trailer->JointAnchor()->LocalPosition());
    EXPECT_EQ(joint->ConnectedAnchor(), truck->JointAnchor()->LocalPosition());
}

TEST_F(LevelCarSystemTest, ComponentsRunInTheTablesOrder) {
    FlatGround();
    SpawnRig(Vector3::zero());
    // The lists are compared whole, so a component that is added, dropped or moved must be changed
    // here as well. The trailer has no input, steering, effect or speed components.
    const std::vector<std::string> truckOrder = {
        "hitch::WheelBottomOutHandle",    "hitch::CarWheelFriction",
        "hitch::CarPlayerInput",          "hitch::CarSteerWheelAngleCalculator",
        "hitch::WheelSuspensionViewSync", "hitch::CarWheelRotate",
        "hitch::CarFxEffectFirework",     "hitch::CarFxEffectEngineSmoke",
        "hitch::CarFixedBeforeStart",     "hitch::CarSpeedUpdater"};
    const std::vector<std::string> trailerOrder = {"hitch::WheelBottomOutHandle", "hitch::CarWheelFriction",
                                                   "hitch::WheelSuspensionViewSync", "hitch::CarWheelRotate",
                                                   "hitch::TrailerFixedBeforeStart"};
    EXPECT_EQ(RunOrder(truck), truckOrder);
    EXPECT_EQ(RunOrder(trailer), trailerOrder);
}

TEST_F(LevelCarSystemTest, ReportsProgressAndHidesBothOnDetach) {
    FlatGround();
    SpawnRig(Vector3::zero());
    // A second load after the first level: new system, same pooled entities, placed afresh.
    CarEntity* firstTruck = truck;
    TrailerEntity* firstTrailer = trailer;
    // Taken while the rig is loaded, as the baseline for the end of the test: a shift applied
    // again on reuse would move the centre a little further with each level.
    const Vector3 truckCentre = truck->Rigidbody()->CenterOfMass();
    const Vector3 trailerCentre = trailer->Rigidbody()->CenterOfMass();
    systemManager->RemoveComponent(LevelCarSystem::ClassId());
    EXPECT_FALSE(firstTruck->Visible());
    EXPECT_FALSE(firstTrailer->Visible());
    EXPECT_EQ(firstTrailer->Joint()->ConnectedBody(), nullptr);  // hiding the trailer uncouples it
    // This component goes when the truck is hidden and has to be attached again by the second
    // load.
    EXPECT_FALSE(firstTruck->ContainComponent(CarFixedBeforeStart::ClassId()));

    std::vector<float> progress;
    auto* system = LevelCarSystem::Create();
    EXPECT_EQ(system->CarEntity(), nullptr);
    auto task = system->LoadAsync([&progress](float p) { progress.push_back(p); });
    // Loading needs frames to advance. The limit of ten turns a stuck load into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(task.IsCompleted() && !task.IsFaulted());
    // Exact comparison works here because 0.5 and 1 have exact float representations.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_TRUE(system->CarEntity()->Visible());
    EXPECT_EQ(system->TrailerEntity()->Joint()->ConnectedBody(), system->CarEntity()->Rigidbody());
    EXPECT_TRUE(system->CarEntity()->ContainComponent(CarFixedBeforeStart::ClassId()));
    // The pooled instances come back; their centres of mass are not shifted a second time.
    ASSERT_EQ(system->CarEntity(), firstTruck);
    ASSERT_EQ(system->TrailerEntity(), firstTrailer);
    EXPECT_EQ(firstTruck->Rigidbody()->CenterOfMass(), truckCentre);
    EXPECT_EQ(firstTrailer->Rigidbody()->CenterOfMass(), trailerCentre);
}

TEST_F(LevelCarSystemTest, ALevelWithoutASpawnPointFailsTheLoad) {
    // This test does not go through SpawnRig, so it prepares the entity groups itself. They are
    // added just when there is no EntitySystem yet, so groups that came with an existing one are
    // not added twice.
    if (!EntitySystem::Current()) {
        auto* entities = platform::FrameworkServices::Get<platform::EntityService>();
        entities->AddEntityGroup("Car", 10, 5, 60, 0);
        entities->AddEntityGroup("Trailer", 10, 5, 60, 0);
        EntitySystem::Create();
    }
    auto task = LevelCarSystem::Create()->LoadAsync();
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(task.IsFaulted());
    try {
        // Called directly on the finished task, this rethrows the exception that ended the load,
        // with no coroutine needed to await it.
        task.await_resume();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("spawn point"), std::string::npos);
    }
}

}  // namespace
}  // namespace hitch::test
