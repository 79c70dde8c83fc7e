/*
 * Describes the unload node for the graph editor and leaves through port 0 once unloading is done.
 */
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

platform::Task<void> UnloadLevelNode::UnloadAsync() {
    // If this throws, the exit below is not reached and the node does not leave.
    co_await UnloadLevelContentBaseNode::UnloadAsync();
    ExitProcedure(0, nullptr);  // the running task still holds this node
}

}  // namespace hitch
