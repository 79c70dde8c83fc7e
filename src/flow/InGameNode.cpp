#include "flow/InGameNode.h"

namespace hitch {

const ProcedureGraphNodeAttribute& InGameNode::GraphNode() {
    static const ProcedureGraphNodeAttribute attribute("游戏进行中", "游戏进行中", "", true, false);
    return attribute;
}

const std::vector<NodeFlowOutPortAttribute>& InGameNode::FlowOutPorts() {
    static const std::vector<NodeFlowOutPortAttribute> ports = {{0, "抵达终点，成功结算", ""},
                                                                {1, "撞击过多，失败结算", ""}};
    return ports;
}

void InGameNode::OnEnter(NodeTransitionParameter* parameter) {
    ProcedureNodeBase::OnEnter(parameter);
    // The node's work arrives with play and evaluation; until then the graph rests here.
}

}  // namespace hitch
