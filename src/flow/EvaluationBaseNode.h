#pragma once
#include "flow/ProcedureNodeBase.h"

namespace hitch {

/// Shared entry of the two evaluations: takes the controls away (no more input, no more
/// collision counting), closes the driving form and shows the coin counter.
class EvaluationBaseNode : public ProcedureNodeBase {
public:
    using ProcedureNodeBase::ProcedureNodeBase;
    void OnEnter(NodeTransitionParameter* parameter) override;

    static constexpr float WinFormDelay = 3.0f;   ///< seconds, unscaled
    static constexpr float FailFormDelay = 5.0f;  ///< seconds, unscaled
    static constexpr int WinRewardCoin = 60;
};

}  // namespace hitch
