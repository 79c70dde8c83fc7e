/*
 * Ends the driving phase before an outcome is shown. It expects the level's car and trailer to
 * exist on entry.
 */
#include "flow/EvaluationBaseNode.h"

#include "flow/LevelCarSystem.h"
#include "ui/BattleForm.h"
#include "ui/CommonForm.h"
#include "ui/UIUtility.h"
#include "vehicle/CarCollisionDetector.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarPlayerInput.h"
#include "vehicle/TrailerCollisionDetector.h"
#include "vehicle/TrailerEntity.h"

namespace hitch {

void EvaluationBaseNode::OnEnter(NodeTransitionParameter* parameter) {
    ProcedureNodeBase::OnEnter(parameter);
    CarEntity* car = Require<LevelCarSystem>().CarEntity();
    car->RemoveComponent(CarPlayerInput::ClassId());
    car->RemoveComponent(CarCollisionDetector::ClassId());
    // The trailer carries a detector of its own, so removing the car's alone would leave trailer
    // hits being counted during the evaluation.
    Require<LevelCarSystem>().TrailerEntity()->RemoveComponent(TrailerCollisionDetector::ClassId());
    UIUtility::CloseForm(BattleForm::UniqueId());
    UIUtility::OpenForm(CommonForm::UniqueId());
}

}  // namespace hitch
