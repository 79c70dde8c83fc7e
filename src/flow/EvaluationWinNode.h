#pragma once
#include <vector>

#include "flow/EvaluationBaseNode.h"
#include "platform/async/Task.h"

namespace hitch {

/// Win evaluation: after a pause, the victory form; collecting its coins advances the level,
/// and the rating form shows when it is due (AppScorePrompt) before the next level loads.
class EvaluationWinNode final : public EvaluationBaseNode {
public:
    static constexpr int NodeId = 4;
    explicit EvaluationWinNode(int id = NodeId) : EvaluationBaseNode(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

    void OnEnter(NodeTransitionParameter* parameter) override;

private:
    static platform::Task<void> EvaluateAsync(std::shared_ptr<EvaluationWinNode> self);
};

}  // namespace hitch
