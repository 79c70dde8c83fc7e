#pragma once
#include <vector>

#include "flow/ProcedureNodeBase.h"

namespace hitch {

/// Level loading: the level's scenes, the truck, trailer and camera, and the forms around play.
class LoadLevelBaseNode final : public ProcedureNodeBase {
public:
    static constexpr int NodeId = 1;
    explicit LoadLevelBaseNode(int id = NodeId) : ProcedureNodeBase(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

    void OnEnter(NodeTransitionParameter* parameter) override;
};

}  // namespace hitch
