#include "flow/EvaluationFailNode.h"

namespace hitch {

const ProcedureGraphNodeAttribute& EvaluationFailNode::GraphNode() {
    static const ProcedureGraphNodeAttribute attribute("失败结算", "失败结算", "", true, false);
    return attribute;
}

const std::vector<NodeFlowOutPortAttribute>& EvaluationFailNode::FlowOutPorts() {
    static const std::vector<NodeFlowOutPortAttribute> ports = {{0, "完成，进入卸载", ""}};
    return ports;
}

void EvaluationFailNode::OnEnter(NodeTransitionParameter* parameter) {
    ProcedureNodeBase::OnEnter(parameter);
    // The node's work arrives with play and evaluation; until then the graph rests here.
}

}  // namespace hitch
