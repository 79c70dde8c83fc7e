#pragma once
#include <memory>

#include "flow/ProcedureNodeBase.h"
#include "platform/core/Component.h"

namespace hitch {

/// Runs the procedure graph: holds the running node, forwards the frame update to it and
/// makes the transitions when a node leaves through a flow-out port. An object of the
/// start scene; idle until StartProcedure.
class GameProcedure final : public platform::Component {
public:
    static GameProcedure* Current();
    /// The running node of Current, or null.
    static ProcedureNodeBase* RunningNode();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// Enters the graph at its entrance node.
    void StartProcedure();
    /// Leaves `node` through `flowOutPortId`: a node with no flow-map entry changes nothing;
    /// an unconnected port fails with "流程{0}的{1}号流程切换口,没有连接任何流程" and the running
    /// node stays; otherwise the running node exits and a new successor is entered.
    void ChangeProcedure(ProcedureNodeBase* node, int flowOutPortId, NodeTransitionParameter* parameter);
    ProcedureNodeBase* Running() const { return runningNode.get(); }

private:
    std::shared_ptr<ProcedureNodeBase> runningNode;
};

}  // namespace hitch
