#pragma once
#include <vector>

#include "flow/ProcedureNodeBase.h"

namespace hitch {

/// Start-up initialisation: resources, player data, variant, groups, settings, tables and the long-lived
/// systems, then on to level loading.
class GameStartUpInitNode final : public ProcedureNodeBase {
public:
    static constexpr int NodeId = 0;
    explicit GameStartUpInitNode(int id = NodeId) : ProcedureNodeBase(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

    void OnEnter(NodeTransitionParameter* parameter) override;
};

}  // namespace hitch
