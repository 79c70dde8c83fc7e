#pragma once
#include <vector>

#include "flow/ProcedureNodeBase.h"

namespace hitch {

/// Level unloading: removes the level's systems, then back to level loading.
class UnloadLevelNode final : public ProcedureNodeBase {
public:
    static constexpr int NodeId = 5;
    explicit UnloadLevelNode(int id = NodeId) : ProcedureNodeBase(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

    void OnEnter(NodeTransitionParameter* parameter) override;
};

}  // namespace hitch
