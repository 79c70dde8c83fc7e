#include "flow/GameStartUpInitNode.h"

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
    // The node's work arrives with the start-up sequence; until then the graph rests here.
}

}  // namespace hitch
