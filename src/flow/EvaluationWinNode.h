#pragma once
#include <vector>

#include "flow/ProcedureNodeBase.h"

namespace hitch {

/// Win evaluation: victory screen and reward, then unloading.
class EvaluationWinNode final : public ProcedureNodeBase {
public:
    static constexpr int NodeId = 4;
    explicit EvaluationWinNode(int id = NodeId) : ProcedureNodeBase(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

    void OnEnter(NodeTransitionParameter* parameter) override;
};

}  // namespace hitch
