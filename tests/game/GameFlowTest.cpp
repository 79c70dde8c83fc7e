#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/core/CoreTestSupport.h"
#include "flow/GameProcedure.h"
#include "flow/InGameNode.h"
#include "flow/WaitGameStartNode.h"
#include "game/GameMain.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeName.h"
#include "ui/BattleForm.h"
#include "ui/CommonForm.h"
#include "ui/FirstLevelHoldGuideForm.h"
#include "ui/HomeForm.h"
#include "ui/LoadingForm.h"
#include "ui/UIUtility.h"

using namespace hitch;

namespace {

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = platform::AsyncScheduler::SetUnobservedHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                errors.emplace_back(ex.what());
            }
        });
    }
    void TearDown() override { platform::AsyncScheduler::SetUnobservedHandler(previous); }

    std::string NodeName() const {
        ProcedureNodeBase* n = GameProcedure::RunningNode();
        return n ? platform::DemangledName(typeid(*n)) : "none";
    }

    std::vector<std::string> errors;
    platform::AsyncScheduler::UnobservedHandler previous;
};

}  // namespace

TEST_F(GameFlowTest, StartUpReachesTheFirstLevel) {
    platform::test::HeadlessApp app;
    RegisterGameComponents();
    BuildStartScene();
    for (int i = 0;
         i < 600 && !dynamic_cast<WaitGameStartNode*>(GameProcedure::RunningNode()) && errors.empty(); ++i)
        app.Frames(1);
    for (auto& e : errors) ADD_FAILURE() << e;
    EXPECT_EQ(NodeName(), "hitch::WaitGameStartNode");
}

TEST_F(GameFlowTest, TheAutopilotsFirstTouchOnTheWheelStartsPlay) {
    platform::test::HeadlessApp app;
    RegisterGameComponents();
    BuildStartScene();
    platform::AppConfig config;
    config.extra = {"--autopilot"};
    ASSERT_TRUE(StartAutopilot(config));
    auto waitFor = [&](auto predicate, int frames) {
        for (int i = 0; i < frames && !predicate() && errors.empty(); ++i) app.Frames(1);
        return predicate();
    };
    ASSERT_TRUE(waitFor(
        [] { return dynamic_cast<WaitGameStartNode*>(GameProcedure::RunningNode()) != nullptr; }, 600));
    EXPECT_TRUE(UIUtility::IsFormOpenedOrOpening(FirstLevelHoldGuideForm::UniqueId()));
    EXPECT_TRUE(UIUtility::IsFormOpened(BattleForm::UniqueId()));
    EXPECT_FALSE(UIUtility::IsFormOpened(LoadingForm::UniqueId()));
    ASSERT_TRUE(
        waitFor([] { return dynamic_cast<InGameNode*>(GameProcedure::RunningNode()) != nullptr; }, 300));
    EXPECT_FALSE(UIUtility::IsFormOpened(HomeForm::UniqueId()));
    EXPECT_FALSE(UIUtility::IsFormOpened(CommonForm::UniqueId()));
    // The hold guide fades out and closes itself once the wheel is held.
    EXPECT_TRUE(
        waitFor([] { return !UIUtility::IsFormOpenedOrOpening(FirstLevelHoldGuideForm::UniqueId()); }, 120));
    const platform::Vector3 start = platform::GameObject::Find("Truck_01")->GetTransform()->Position();
    app.Frames(30);
    const platform::Vector3 now = platform::GameObject::Find("Truck_01")->GetTransform()->Position();
    EXPECT_GT(now.z - start.z, 0.5f) << "the held wheel drives the truck forward";
    for (auto& e : errors) ADD_FAILURE() << e;
}
