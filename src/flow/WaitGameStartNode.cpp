/*
 * Holds the graph between loading and play until a touch-down event arrives. Entering subscribes
 * to the event, the handler closes two forms and leaves through port 0, and exiting drops the
 * subscription.
 */
#include "flow/WaitGameStartNode.h"

#include "data/GameDataSystem.h"
#include "platform/framework/EventService.h"
#include "runtime/Framework.h"
#include "runtime/events/OnPlayerTouchDownEventArgs.h"
#include "ui/CommonForm.h"
#include "ui/FirstLevelHoldGuideForm.h"
#include "ui/HomeForm.h"
#include "ui/UIUtility.h"
#include "util/ExtensionUtility.h"

namespace hitch {

using namespace platform;

const ProcedureGraphNodeAttribute& WaitGameStartNode::GraphNode() {
    static const ProcedureGraphNodeAttribute attribute("等待游戏开始", "等待点击开始游戏", "", true, false);
    return attribute;
}

const std::vector<NodeFlowOutPortAttribute>& WaitGameStartNode::FlowOutPorts() {
    static const std::vector<NodeFlowOutPortAttribute> ports = {{0, "开始游戏", ""}};
    return ports;
}

void WaitGameStartNode::OnEnter(NodeTransitionParameter* parameter) {
    ProcedureNodeBase::OnEnter(parameter);
    // The virtual level decides, not Level(): at 1 the guide opens, at 2 it does not.
    if (Require<GameDataSystem>().VirtualLevel() == 1)
        UIUtility::OpenForm(FirstLevelHoldGuideForm::UniqueId());
    touchDown = Events()->Listen(OnPlayerTouchDownEventArgs::UniqueId(),
                                 EventService::Handler(this, &WaitGameStartNode::OnPlayerTouchDown));
}

void WaitGameStartNode::OnPlayerTouchDown(void*, EventArgs&) {
    UIUtility::CloseForm(CommonForm::UniqueId());
    UIUtility::CloseForm(HomeForm::UniqueId());
    ExitProcedure(0, nullptr);
}

void WaitGameStartNode::OnExit() {
    ProcedureNodeBase::OnExit();
    // A task or other holder may keep the node alive after its turn; without this a later touch
    // would call ExitProcedure again.
    touchDown.Reset();
}

}  // namespace hitch
