/*
 * Plays the winning end of a level as one coroutine: announce, pause, show the victory form, wait
 * until it completes, then report, advance and save. The rating prompt comes after the save, and
 * the node leaves through port 0 last.
 */
#include "flow/EvaluationWinNode.h"

#include <any>

#include "data/GameDataSystem.h"
#include "platform/async/Awaitables.h"
#include "platform/framework/EventService.h"
#include "runtime/Framework.h"
#include "runtime/events/OnLevelEvaluationEventArgs.h"
#include "services/ReportEventSystem.h"
#include "ui/AppScorePrompt.h"
#include "ui/UIUtility.h"
#include "ui/VictoryForm.h"

namespace hitch {

using namespace platform;

const ProcedureGraphNodeAttribute& EvaluationWinNode::GraphNode() {
    static const ProcedureGraphNodeAttribute attribute("成功结算", "成功结算", "", true, false);
    return attribute;
}

const std::vector<NodeFlowOutPortAttribute>& EvaluationWinNode::FlowOutPorts() {
    static const std::vector<NodeFlowOutPortAttribute> ports = {{0, "完成，进入卸载", ""}};
    return ports;
}

void EvaluationWinNode::OnEnter(NodeTransitionParameter* parameter) {
    EvaluationBaseNode::OnEnter(parameter);
    EvaluateAsync(SharedThis<EvaluationWinNode>()).Forget();
}

// The shared pointer keeps the node alive until the final ExitProcedure, however long the player
// stays on a form.
Task<void> EvaluationWinNode::EvaluateAsync(std::shared_ptr<EvaluationWinNode> self) {
    platform::Events()->Fire(self.get(), OnLevelEvaluationEventArgs::Create(true));
    co_await Delay(WinFormDelay, true);
    auto completed = std::make_shared<bool>(false);
    VictoryForm::OpenParameter parameter;
    // The same constant goes to the form and to the report below, so the amount shown and the
    // amount reported agree.
    parameter.gainCoinCount = WinRewardCoin;
    parameter.onComplete = [completed] { *completed = true; };
    // Named awaitables and arguments: GCC 12 destroys some temporaries of a co_await twice.
    std::any userData = parameter;
    co_await UIUtility::OpenFormAsync(VictoryForm::UniqueId(), std::move(userData));
    WaitUntil untilCollected([completed] { return *completed; });
    co_await untilCollected;
    // Reported before IncreaseLevel, while the player data still stands at the level just won.
    ProcedureNodeBase::Require<ReportEventSystem>().ReportLevelFinish("victory", WinRewardCoin);
    GameDataSystem& data = ProcedureNodeBase::Require<GameDataSystem>();
    data.IncreaseLevel();
    // The coins are credited and the level won: a crash from here on must not take them back.
    data.SaveDataImmediate();
    {
        // Awaited, so the exit to unloading waits for the prompt to finish; the block destroys the
        // task before the node leaves.
        Task<void> rating = AppScorePrompt::AskIfDueAsync();
        co_await rating;
    }
    self->ExitProcedure(0, nullptr);
}

}  // namespace hitch
