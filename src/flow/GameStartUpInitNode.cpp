#include "flow/GameStartUpInitNode.h"

#include <locale>

#include "flow/GameStartUtility.h"
#include "platform/async/CancellationToken.h"
#include "platform/uikit/StartupErrorScreen.h"
#include "services/ReportEventSystem.h"

namespace hitch {

const ProcedureGraphNodeAttribute& GameStartUpInitNode::GraphNode() {
    static const ProcedureGraphNodeAttribute attribute("游戏启动初始化", "游戏启动初始化", "", true, false);
    return attribute;
}

const std::vector<NodeFlowOutPortAttribute>& GameStartUpInitNode::FlowOutPorts() {
    static const std::vector<NodeFlowOutPortAttribute> ports = {{0, "载入完成", ""}};
    return ports;
}

void GameStartUpInitNode::OnEnter(NodeTransitionParameter* parameter) {
    ProcedureNodeBase::OnEnter(parameter);
    InitAsync(SharedThis<GameStartUpInitNode>()).Forget();
}

platform::Task<void> GameStartUpInitNode::InitAsync(std::shared_ptr<GameStartUpInitNode> self) {
    // Number formatting and parsing never follow the device's locale. Transform changes made
    // by code reach the physics world at once (the engine layer always works that way).
    std::locale::global(std::locale::classic());
    try {
        co_await GameStartUtility::StartLoadAsync();
    } catch (const platform::OperationCanceledException&) {
        throw;  // the game is closing: nothing failed
    } catch (const std::exception& e) {
        // The game cannot go on: the player is told, and the graph stays here.
        platform::StartupErrorScreen::Show(e.what());
        co_return;
    }
    ProcedureNodeBase::Require<ReportEventSystem>().ReportGameLaunch();
    self->ExitProcedure(0, nullptr);
}

}  // namespace hitch
