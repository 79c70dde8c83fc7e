#include "flow/WaitGameStartNode.h"

namespace hitch {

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
    // The node's work arrives with play and evaluation; until then the graph rests here.
}

}  // namespace hitch
