/*
 * Follows the on-screen read-out of play time and truck speed through its whole life: zeros before
 * there is a timer or truck, live values while both exist, the last values after they go, and no
 * object once it is removed itself. It is one long test, and each stage builds on the state left
 * by the one before.
 */
#include "../vehicle/VehicleTestSupport.h"
#include "flow/LevelCarSystem.h"
#include "flow/LevelInfoDebugSystem.h"
#include "flow/LevelTimerSystem.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/uikit/Text.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarSpeedUpdater.h"

namespace hitch::test {
namespace {

using platform::GameObject;
using platform::Vector3;

class LevelInfoDebugSystemTest : public VehicleFixture {
protected:
    void TearDown() override {
        // A test that runs to its end has already removed both, so this matters after an early
        // failure and relies on removing an absent system being harmless.
        for (int id : {LevelInfoDebugSystem::ClassId(), LevelTimerSystem::ClassId()})
            systemManager->RemoveComponent(id);
        VehicleFixture::TearDown();
    }
    static std::string Shown() {
        GameObject* go = GameObject::Find("LevelInfoDebug");
        if (!go) return "(no read-out)";
        auto* text = go->GetComponentInChildren<platform::Text>();
        return text ? text->GetText() : "(no text)";
    }
};

TEST_F(LevelInfoDebugSystemTest, ShowsTheRealPlayTimeAndTheTruckSpeedAndKeepsThemWhenTheyGo) {
    LevelInfoDebugSystem* info = LevelInfoDebugSystem::Create();
    Frames(3);  // neither a timer nor a truck yet
    EXPECT_EQ(info->LevelTime(), 0.0f);
    EXPECT_EQ(info->TruckSpeed(), 0.0f);
    EXPECT_EQ(Shown(), "Time 0.0 s\nSpeed 0.0 m/s");

    FlatGround();
    SpawnRig({0, 0.6f, 0}, platform::Quaternion::identity(), false);
    LevelTimerSystem* timer = LevelTimerSystem::Create();
    timer->StartWatch();
    platform::Time::SetTimeScale(0.5f);  // the read-out shows real seconds
    LevelCarSystem::Current()->CarEntity()->Rigidbody()->SetVelocity({0, 0, 6});
    // Ninety frames of 1/60 s are 1.5 real seconds but 0.75 scaled ones. The sampled time is
    // 89/60, about 1.483, which still prints as 1.5.
    Frames(90);
    platform::Time::SetTimeScale(1);
    // Systems update in attach order: the read-out, attached first, samples the timer as it
    // stood after the previous frame.
    EXPECT_NEAR(info->LevelTime(), 89.0f / 60, 1e-3);
    auto* speedometer =
        LevelCarSystem::Current()->CarEntity()->GetComponent<CarSpeedUpdater>(CarSpeedUpdater::ClassId());
    ASSERT_NE(speedometer, nullptr);
    EXPECT_GT(info->TruckSpeed(), 0.1f);  // still rolling
    EXPECT_EQ(info->TruckSpeed(), speedometer->Speed());
    // rfind from position 0 is a prefix test; the digits of the speed stay open because the truck
    // is rolling freely.
    EXPECT_EQ(Shown().rfind("Time 1.5 s\nSpeed ", 0), 0u) << Shown();

    const float speed = info->TruckSpeed();
    systemManager->RemoveComponent(LevelTimerSystem::ClassId());
    systemManager->RemoveComponent(LevelCarSystem::ClassId());
    Frames(5);
    EXPECT_NEAR(info->LevelTime(), 89.0f / 60, 1e-3);
    EXPECT_EQ(info->TruckSpeed(), speed);

    systemManager->RemoveComponent(LevelInfoDebugSystem::ClassId());
    EXPECT_EQ(Shown(), "(no read-out)");
}

}  // namespace
}  // namespace hitch::test
