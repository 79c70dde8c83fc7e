#include "flow/LoadLevelBaseNode.h"

namespace hitch {

const ProcedureGraphNodeAttribute& LoadLevelBaseNode::GraphNode() {
    static const ProcedureGraphNodeAttribute attribute("关卡载入", "关卡载入", "", true, false);
    return attribute;
}

const std::vector<NodeFlowOutPortAttribute>& LoadLevelBaseNode::FlowOutPorts() {
    static const std::vector<NodeFlowOutPortAttribute> ports = {{0, "完成", ""}};
    return ports;
}

void LoadLevelBaseNode::OnEnter(NodeTransitionParameter* parameter) {
    ProcedureNodeBase::OnEnter(parameter);
    // The node's work arrives with level loading; until then the graph rests here.
}

}  // namespace hitch
