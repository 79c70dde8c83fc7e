#pragma once
#include "platform/framework/ProcedureMachine.h"

namespace hitch {

/// Base of the game's framework procedures; keeps the procedure owner it is given.
class GameProcedureBase : public platform::ProcedureBase {
public:
    void OnInit(platform::ProcedureMachine& owner) override;
    platform::ProcedureMachine* ProcedureOwner() const { return procedureOwner; }

protected:
    platform::ProcedureMachine* procedureOwner = nullptr;
};

}  // namespace hitch
