#include "flow/GameProcedure.h"

#include <string>

#include "flow/ProcedureFlowMap.h"
#include "platform/core/Time.h"
#include "platform/core/TypeName.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

namespace {
GameProcedure* current = nullptr;
}

GameProcedure* GameProcedure::Current() {
    return current;
}

ProcedureNodeBase* GameProcedure::RunningNode() {
    return current ? current->Running() : nullptr;
}

void GameProcedure::Awake() {
    current = this;
}

void GameProcedure::OnDestroy() {
    if (current == this) current = nullptr;
    runningNode.reset();
}

void GameProcedure::Update() {
    // Keep the node alive through its update even if it leaves the graph inside it.
    if (std::shared_ptr<ProcedureNodeBase> node = runningNode)
        node->OnUpdate(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void GameProcedure::StartProcedure() {
    runningNode = ProcedureFlowMap::GetEntranceNode();
    std::shared_ptr<ProcedureNodeBase> entered = runningNode;  // may leave inside OnEnter
    entered->OnEnter(nullptr);
}

void GameProcedure::ChangeProcedure(ProcedureNodeBase* node, int flowOutPortId,
                                    NodeTransitionParameter* parameter) {
    const ProcedureFlowMap::Factory* factory = ProcedureFlowMap::Find(typeid(*node), node->ID());
    if (!factory) return;
    std::shared_ptr<ProcedureNodeBase> successor = (*factory)(flowOutPortId);
    if (!successor)
        throw GameLogicException("流程" + DemangledName(typeid(*node)) + "的" +
                                 std::to_string(flowOutPortId) + "号流程切换口,没有连接任何流程");
    // The leaving node and the successor are held here, so either may be dropped by the
    // runner (or leave again) inside its own hook without being freed under it.
    std::shared_ptr<ProcedureNodeBase> leaving = runningNode;
    if (leaving) leaving->OnExit();
    runningNode = successor;
    successor->OnEnter(parameter);
}

}  // namespace hitch
