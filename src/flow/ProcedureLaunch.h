#pragma once
#include "flow/GameProcedureBase.h"

namespace hitch {

/// The framework's entrance procedure: starts the procedure graph, fire and forget.
class ProcedureLaunch final : public GameProcedureBase {
public:
    void OnEnter(platform::ProcedureMachine& owner) override;
};

}  // namespace hitch
