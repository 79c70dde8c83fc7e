#pragma once
#include <vector>

#include "flow/ProcedureNodeBase.h"

namespace hitch {

/// Waits for the first touch on the steering wheel that starts play.
class WaitGameStartNode final : public ProcedureNodeBase {
public:
    static constexpr int NodeId = 2;
    explicit WaitGameStartNode(int id = NodeId) : ProcedureNodeBase(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

    void OnEnter(NodeTransitionParameter* parameter) override;
};

}  // namespace hitch
