/*
 * Lets a node leave by asking the current runner to change procedure, passing itself so the runner
 * knows which node's port is meant.
 */
#include "flow/ProcedureNodeBase.h"

#include <stdexcept>

#include "flow/GameProcedure.h"

namespace hitch {

void ProcedureNodeBase::ExitProcedure(int flowOutPortId, NodeTransitionParameter* parameter) {
    GameProcedure* runner = GameProcedure::Current();
    if (!runner) throw std::logic_error("No GameProcedure exists for a node to leave through");
    runner->ChangeProcedure(this, flowOutPortId, parameter);
}

}  // namespace hitch
