/*
 * Samples the driving controls on each update and fires their state as one event. The level label
 * is written when the form opens and is not refreshed by the updates.
 */
#include "ui/BattleForm.h"

#include "data/GameDataSystem.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/uikit/Text.h"
#include "runtime/Framework.h"
#include "runtime/events/OnSteerWheelParameterChanged.h"
#include "ui/ShiftKnob.h"
#include "ui/SteerWheel.h"

namespace hitch {

using namespace platform;

std::string BattleForm::LevelLabel(int virtualLevel) {
    return "LEVEL " + std::to_string(virtualLevel);
}

void BattleForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    if (levelText) {
        GameDataSystem* data = GameDataSystem::Current();
        levelText->SetText(LevelLabel(data ? data->VirtualLevel() : 1));
    }
}

void BattleForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    GameUIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!steerWheel || !shiftKnob) return;
    const bool reverse = shiftKnob->ControlType() == CarControlType::Reverse;
    // Braking is the default: without a touch on the wheel the type is Brake whatever the knob
    // says, while the separate reverse flag still carries the knob's position.
    CarControlType type = CarControlType::Brake;
    if (steerWheel->IsTouching()) type = reverse ? CarControlType::Reverse : CarControlType::Drive;
    const float angle = steerWheel->AccumulateRotateAngle();
    const float limit = steerWheel->SteerWheelRotateAngleLimit();
    platform::EventService* events = platform::Events();
    // The last value is the turn as a share of the limit: 90 of 180 gives 0.5, and a limit of zero
    // gives 0 instead of a division by zero.
    events->Fire(this,
                 OnSteerWheelParameterChanged::Create(type, reverse, angle, limit != 0 ? angle / limit : 0));
}

}  // namespace hitch
