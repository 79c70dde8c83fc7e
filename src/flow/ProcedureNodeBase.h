#pragma once
#include <memory>
#include <vector>

#include "flow/NodeTransitionParameter.h"
#include "flow/ProcedureNodeAttributes.h"
#include "platform/core/TypeName.h"
#include "platform/framework/Trackable.h"
#include "util/GameLogicException.h"

namespace hitch {

/// Base of the flow nodes run by GameProcedure. A node leaves with ExitProcedure(port, null);
/// the runner looks the successor up in ProcedureFlowMap. Nodes are held by shared_ptr:
/// a task a node starts takes `SharedThis<Node>()` as a parameter, so the node stays alive
/// until the task ends even after the graph has moved on. A node is Trackable so that
/// it can subscribe its own handlers to game events.
class ProcedureNodeBase : public std::enable_shared_from_this<ProcedureNodeBase>, public platform::Trackable {
public:
    explicit ProcedureNodeBase(int id) : id(id) {}
    virtual ~ProcedureNodeBase() = default;
    ProcedureNodeBase(const ProcedureNodeBase&) = delete;
    ProcedureNodeBase& operator=(const ProcedureNodeBase&) = delete;

    /// The node's number in the flow map.
    int ID() const { return id; }

    virtual void OnEnter(NodeTransitionParameter* /*parameter*/) {}
    virtual void OnExit() {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

    /// Leaves through the numbered flow-out port (GameProcedure::ChangeProcedure).
    void ExitProcedure(int flowOutPortId, NodeTransitionParameter* parameter);

    /// The current system T, or a GameLogicException naming it: a node's preconditions fail
    /// loudly instead of crashing.
    template <class T>
    static T& Require() {
        T* system = T::Current();
        if (!system)
            throw GameLogicException(platform::TypeName<T>() + " is required here but does not exist");
        return *system;
    }

protected:
    template <class T>
    std::shared_ptr<T> SharedThis() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    int id;
};

}  // namespace hitch
