#pragma once
#include <vector>

#include "flow/ProcedureNodeBase.h"

namespace hitch {

/// Play in progress: leaves to the win evaluation when the level-complete area is reached, to the fail
/// evaluation when the truck has crashed.
class InGameNode final : public ProcedureNodeBase {
public:
    static constexpr int NodeId = 3;
    explicit InGameNode(int id = NodeId) : ProcedureNodeBase(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

    void OnEnter(NodeTransitionParameter* parameter) override;
};

}  // namespace hitch
