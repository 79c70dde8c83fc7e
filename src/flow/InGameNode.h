#pragma once
#include <vector>

#include "flow/ProcedureNodeBase.h"
#include "platform/async/Task.h"
#include "platform/framework/EventSubscription.h"

namespace hitch::platform {
class EventArgs;
}

namespace hitch {

/// Play in progress: makes the parked truck drivable, starts the level timer, and leaves to
/// the win evaluation when the level-complete area is reached, to the fail evaluation when
/// the truck has crashed or left the playable area. On the first level it runs the release
/// guide once.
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
    /// `failReason` names why a fail ended the play; null for a win.
    void OnLevelEnd(bool isWin, const char* failReason);
    void OnLevelComplete(void* sender, platform::EventArgs& e);
    void OnCarCrashed(void* sender, platform::EventArgs& e);
    void OnCarTouchReleaseGuideArea(void* sender, platform::EventArgs& e);
    static platform::Task<void> ReleaseGuideAsync();

    platform::EventSubscription levelComplete;
    platform::EventSubscription carCrashed;
    platform::EventSubscription releaseGuideArea;
};

}  // namespace hitch
