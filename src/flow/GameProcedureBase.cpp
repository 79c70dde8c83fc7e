/*
 * Stores a non-owning pointer to the machine once base initialisation is done.
 */
#include "flow/GameProcedureBase.h"

namespace hitch {

void GameProcedureBase::OnInit(platform::ProcedureMachine& owner) {
    platform::ProcedureBase::OnInit(owner);
    procedureOwner = &owner;
}

}  // namespace hitch
