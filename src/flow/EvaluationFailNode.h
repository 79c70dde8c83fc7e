#pragma once
#include <vector>

#include "flow/EvaluationBaseNode.h"
#include "platform/async/Task.h"

namespace hitch {

/// Fail evaluation: after a pause, the fail form; retry loads the same level again.
class EvaluationFailNode final : public EvaluationBaseNode {
public:
    static constexpr int NodeId = 6;
    explicit EvaluationFailNode(int id = NodeId) : EvaluationBaseNode(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

    void OnEnter(NodeTransitionParameter* parameter) override;

private:
    static platform::Task<void> EvaluateAsync(std::shared_ptr<EvaluationFailNode> self);
};

}  // namespace hitch
