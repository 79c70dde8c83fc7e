#pragma once
#include <vector>

#include "flow/ProcedureNodeBase.h"
#include "platform/framework/EventSubscription.h"

namespace hitch::platform {
class EventArgs;
}

namespace hitch {

/// Waits for the first touch on the steering wheel that starts play; on the first level it
/// shows the hold guide meanwhile.
class WaitGameStartNode final : public ProcedureNodeBase {
public:
    static constexpr int NodeId = 2;
    explicit WaitGameStartNode(int id = NodeId) : ProcedureNodeBase(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

    void OnEnter(NodeTransitionParameter* parameter) override;
    void OnExit() override;

private:
    void OnPlayerTouchDown(void* sender, platform::EventArgs& e);

    platform::EventSubscription touchDown;
};

}  // namespace hitch
