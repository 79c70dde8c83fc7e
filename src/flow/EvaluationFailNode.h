/*
 * Declares the graph node for a lost level, created with its fixed id unless another is given.
 */
#pragma once
#include <vector>

#include "flow/ProcedureNodeBase.h"

namespace hitch {

/// Fail evaluation: fail screen, then unloading.
class EvaluationFailNode final : public ProcedureNodeBase {
public:
    // ProcedureFlowMap::Find takes class and id together, so this node's entry must use the same
    // id.
    static constexpr int NodeId = 6;
    explicit EvaluationFailNode(int id = NodeId) : ProcedureNodeBase(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

    void OnEnter(NodeTransitionParameter* parameter) override;
};

}  // namespace hitch
