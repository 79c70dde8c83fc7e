/*
 * Plays the losing end of a level as one coroutine: announce the result, pause, show the fail
 * form, wait for its callback, report, then leave through port 0.
 */
#include "flow/EvaluationFailNode.h"

#include <any>

#include "platform/async/Awaitables.h"
#include "platform/framework/EventService.h"
#include "runtime/Framework.h"
#include "runtime/events/OnLevelEvaluationEventArgs.h"
#include "services/ReportEventSystem.h"
#include "ui/FailForm.h"
#include "ui/UIUtility.h"

namespace hitch {

using namespace platform;

const ProcedureGraphNodeAttribute& EvaluationFailNode::GraphNode() {
    static const ProcedureGraphNodeAttribute attribute("失败结算", "失败结算", "", true, false);
    return attribute;
}

const std::vector<NodeFlowOutPortAttribute>& EvaluationFailNode::FlowOutPorts() {
    // The 0 is the port number that EvaluateAsync passes to ExitProcedure; the two must stay
    // equal.
    static const std::vector<NodeFlowOutPortAttribute> ports = {{0, "完成，进入卸载", ""}};
    return ports;
}

void EvaluationFailNode::OnEnter(NodeTransitionParameter* parameter) {
    EvaluationBaseNode::OnEnter(parameter);
    EvaluateAsync(SharedThis<EvaluationFailNode>()).Forget();
}

// Taking the node by shared pointer keeps it alive across every wait, even if the procedure runner
// lets go of it.
Task<void> EvaluationFailNode::EvaluateAsync(std::shared_ptr<EvaluationFailNode> self) {
    platform::Events()->Fire(self.get(), OnLevelEvaluationEventArgs::Create(false));
    co_await Delay(FailFormDelay, true);
    // Shared between this coroutine and the form's callback, so the flag exists for as long as
    // either still holds it.
    auto completed = std::make_shared<bool>(false);
    FailForm::OpenParameter parameter;
    parameter.onComplete = [completed] { *completed = true; };
    // Named awaitables and arguments: GCC 12 destroys some temporaries of a co_await twice.
    std::any userData = parameter;
    co_await UIUtility::OpenFormAsync(FailForm::UniqueId(), std::move(userData));
    WaitUntil untilRetry([completed] { return *completed; });
    // Opening the form is not the end: the coroutine resumes past here only after onComplete has
    // set the flag.
    co_await untilRetry;
    // The level counters stay: the same level loads again.
    ProcedureNodeBase::Require<ReportEventSystem>().ReportLevelFinish("fail", 0);
    self->ExitProcedure(0, nullptr);
}

}  // namespace hitch
