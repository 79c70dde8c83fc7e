#include "flow/ProcedureLaunch.h"

#include <stdexcept>

#include "flow/GameProcedure.h"
#include "platform/async/Task.h"

namespace hitch {

namespace {

platform::Task<void> StartGraph() {
    GameProcedure* runner = GameProcedure::Current();
    if (!runner) throw std::logic_error("No GameProcedure exists to start the procedure graph");
    runner->StartProcedure();
    co_return;
}

}  // namespace

void ProcedureLaunch::OnEnter(platform::ProcedureMachine& owner) {
    GameProcedureBase::OnEnter(owner);
    // An error here is published as an unobserved task error and nothing else happens.
    StartGraph().Forget();
}

}  // namespace hitch
