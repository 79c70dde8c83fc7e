/*
 * Boots the headless app and checks the procedure graph in two situations: after a normal start
 * scene, and when the launch procedure runs with no GameProcedure to hand over to. The first test
 * builds the scene, steps frames by hand, then destroys the app to look at the static state left
 * behind. The second bypasses the scene and gives ProcedureLaunch straight to the procedure
 * machine.
 */
#include <gtest/gtest.h>

#include "flow/GameProcedure.h"
#include "flow/GameStartUpInitNode.h"
#include "flow/ProcedureLaunch.h"
#include "game/GameMain.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/async/UnobservedErrors.h"
#include "platform/core/CoreTestSupport.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/ProcedureMachine.h"
#include "runtime/Framework.h"
#include "runtime/LightweightMonoManager.h"
#include "runtime/SystemManager.h"

namespace start_scene_test {

using namespace hitch;

TEST(StartSceneTest, TheStartSceneEntersTheGraphAtGameStartUpInitNodeOnTheFirstFrame) {
    {
        // The inner block bounds the app's life: its destructor runs at the closing brace, so the
        // checks below the block see the state after shutdown.
        platform::test::HeadlessApp app;
        BuildStartScene();
        EXPECT_NE(LightweightMonoManager::Current(), nullptr);
        EXPECT_NE(SystemManager::Current(), nullptr);
        EXPECT_TRUE(Framework::IsFrameworkActive());
        // Building the scene alone enters no node, so this must still be null before the first
        // frame is stepped.
        EXPECT_EQ(GameProcedure::RunningNode(), nullptr);
        app.Frames(1);
        ASSERT_NE(Framework::EventService(), nullptr);
        ASSERT_NE(Framework::ProcedureMachine(), nullptr);
        EXPECT_NE(dynamic_cast<ProcedureLaunch*>(Framework::ProcedureMachine()->CurrentProcedure()), nullptr);
        ProcedureNodeBase* node = GameProcedure::RunningNode();
        ASSERT_NE(dynamic_cast<GameStartUpInitNode*>(node), nullptr);
        EXPECT_EQ(node->ID(), 0);
        app.Frames(3);
        // Compares the pointer, not just the type: three more frames must neither leave the node
        // nor recreate it.
        EXPECT_EQ(GameProcedure::RunningNode(), node);
    }
    // Shutting the app down tells the framework it is quitting, then takes it down.
    EXPECT_TRUE(Framework::IsApplicationQuitting());
    EXPECT_FALSE(Framework::IsFrameworkActive());
    EXPECT_FALSE(platform::FrameworkServices::IsActive());
    EXPECT_EQ(GameProcedure::Current(), nullptr);
}

TEST(StartSceneTest, ALaunchWithoutAProcedureRunnerIsPublishedAsAnUnobservedError) {
    platform::test::HeadlessApp app;
    std::vector<std::string> errors;
    platform::test::UnobservedErrors unobserved(errors);
    auto* machine = platform::FrameworkServices::Get<platform::ProcedureMachine>();
    std::vector<std::unique_ptr<platform::ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<ProcedureLaunch>());
    machine->Initialize(std::move(procedures));
    // The failure must not escape from this call as an exception; it has to arrive in errors, with
    // a message that names the missing class.
    machine->StartProcedure<ProcedureLaunch>();  // no GameProcedure exists
    unobserved.Restore();
    platform::FrameworkServices::Shutdown();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GameProcedure"), std::string::npos);
}

}  // namespace start_scene_test
