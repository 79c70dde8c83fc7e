#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/core/CoreTestSupport.h"
#include "flow/GameProcedure.h"
#include "flow/WaitGameStartNode.h"
#include "game/GameMain.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/core/TypeName.h"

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
