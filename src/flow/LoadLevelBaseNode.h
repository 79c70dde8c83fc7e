#pragma once
#include <vector>

#include "flow/ProcedureNodeBase.h"
#include "platform/async/Task.h"

namespace hitch {

/// Level loading: the level's scenes, the truck, trailer and camera, and the forms around play,
/// behind the loading form, whose progress reads 15, 30, 40, 50, 70 and 100.
class LoadLevelBaseNode final : public ProcedureNodeBase {
public:
    static constexpr int NodeId = 1;
    static constexpr float BlackMaskFadeDuration = 0.3f;  ///< seconds
    static constexpr float ProgressDuration = 0.3f;       ///< seconds per progress update
    static constexpr float FullProgressHold = 0.2f;       ///< seconds 100% stays before the level shows
    explicit LoadLevelBaseNode(int id = NodeId) : ProcedureNodeBase(id) {}

    static const ProcedureGraphNodeAttribute& GraphNode();
    static const std::vector<NodeFlowOutPortAttribute>& FlowOutPorts();

    void OnEnter(NodeTransitionParameter* parameter) override;

    /// The scenes, the vehicle and camera systems, and the in-level forms; shows the progress
    /// on the open loading form.
    static platform::Task<void> LoadLevelContentAsync();

private:
    static platform::Task<void> LoadLevelAsync(std::shared_ptr<LoadLevelBaseNode> self);
};

}  // namespace hitch
