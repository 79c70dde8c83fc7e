#include "flow/EvaluationWinNode.h"

namespace hitch {

const ProcedureGraphNodeAttribute& EvaluationWinNode::GraphNode() {
    static const ProcedureGraphNodeAttribute attribute("成功结算", "成功结算", "", true, false);
    return attribute;
}

const std::vector<NodeFlowOutPortAttribute>& EvaluationWinNode::FlowOutPorts() {
    static const std::vector<NodeFlowOutPortAttribute> ports = {{0, "完成，进入卸载", ""}};
    return ports;
}

void EvaluationWinNode::OnEnter(NodeTransitionParameter* parameter) {
    ProcedureNodeBase::OnEnter(parameter);
    // The node's work arrives with play and evaluation; until then the graph rests here.
}

}  // namespace hitch
