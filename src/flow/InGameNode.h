#pragma once
#include <vector>

#include "flow/ProcedureNodeBase.h"
#include "platform/async/Task.h"

namespace hitch::platform {
class EventArgs;
}

namespace hitch {

/// Play in progress: makes the parked truck drivable, starts the level timer, and leaves to
/// the win evaluation when the level-complete area is reached, to the fail evaluation when
/// the truck has crashed. On the first level it runs the release guide once.
class InGameNode final : public ProcedureNodeBase {
public:
    static constexpr int NodeId = 3;
    explicit InGameNode(int id = NodeId) : ProcedureNodeBase(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

    void OnEnter(NodeTransitionParameter* parameter) override;
    void OnExit() override;

private:
    void StartGame();
    void OnLevelEnd(bool isWin);
    void OnLevelComplete(void* sender, platform::EventArgs& e);
    void OnCarCrashed(void* sender, platform::EventArgs& e);
    void OnCarTouchReleaseGuideArea(void* sender, platform::EventArgs& e);
    static platform::Task<void> ReleaseGuideAsync();
};

}  // namespace hitch
