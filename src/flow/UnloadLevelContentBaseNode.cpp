/*
 * Runs the shared unloading as a detached task: the screen is covered first, then the coin counter
 * closes and the per-level systems go.
 */
#include "flow/UnloadLevelContentBaseNode.h"

#include "flow/LevelCameraSystem.h"
#include "flow/LevelCarSystem.h"
#include "flow/LevelPlayerOperationReportSystem.h"
#include "flow/LevelTimerSystem.h"
#include "ui/CommonForm.h"
#include "ui/UIUtility.h"

namespace hitch {

using namespace platform;

void UnloadLevelContentBaseNode::OnEnter(NodeTransitionParameter* parameter) {
    ProcedureNodeBase::OnEnter(parameter);
    Run(SharedThis<UnloadLevelContentBaseNode>()).Forget();
}

// Taking self by value keeps the node alive in the coroutine frame while UnloadAsync, which has
// only a raw this, is suspended in the fade.
Task<void> UnloadLevelContentBaseNode::Run(std::shared_ptr<UnloadLevelContentBaseNode> self) {
    co_await self->UnloadAsync();
}

Task<void> UnloadLevelContentBaseNode::UnloadAsync() {
    co_await UIUtility::ShowBlackMaskAsync(BlackMaskFadeDuration);
    CloseCommonForms();
    RemoveCommonSystems();
}

void UnloadLevelContentBaseNode::CloseCommonForms() {
    UIUtility::CloseForm(CommonForm::UniqueId());
}

// Require throws at the first missing system, so those after it are not removed.
void UnloadLevelContentBaseNode::RemoveCommonSystems() {
    ProcedureNodeBase::Require<LevelCarSystem>().RemoveSelf();
    ProcedureNodeBase::Require<LevelCameraSystem>().RemoveSelf();
    ProcedureNodeBase::Require<LevelTimerSystem>().RemoveSelf();
    ProcedureNodeBase::Require<LevelPlayerOperationReportSystem>().RemoveSelf();
}

}  // namespace hitch
