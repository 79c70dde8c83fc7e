#pragma once
#include <vector>

#include "flow/UnloadLevelContentBaseNode.h"

namespace hitch {

/// Level unloading: the shared unloading, then back to level loading.
class UnloadLevelNode final : public UnloadLevelContentBaseNode {
public:
    static constexpr int NodeId = 5;
    explicit UnloadLevelNode(int id = NodeId) : UnloadLevelContentBaseNode(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

protected:
    platform::Task<void> UnloadAsync() override;
};

}  // namespace hitch
