#include "flow/UnloadLevelNode.h"

namespace hitch {

const ProcedureGraphNodeAttribute& UnloadLevelNode::GraphNode() {
    static const ProcedureGraphNodeAttribute attribute("关卡卸载", "关卡卸载", "", true, false);
    return attribute;
}

const std::vector<NodeFlowOutPortAttribute>& UnloadLevelNode::FlowOutPorts() {
    static const std::vector<NodeFlowOutPortAttribute> ports = {{0, "卸载完成", ""}};
    return ports;
}

void UnloadLevelNode::OnEnter(NodeTransitionParameter* parameter) {
    ProcedureNodeBase::OnEnter(parameter);
    // The node's work arrives with level unloading; until then the graph rests here.
}

}  // namespace hitch
