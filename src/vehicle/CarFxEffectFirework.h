#pragma once
#include "platform/async/Routine.h"
#include "platform/async/RoutineRunner.h"
#include "platform/framework/EventArgs.h"
#include "platform/framework/EventSubscription.h"
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

class CarEntity;

/// Fireworks after the level-complete area is reached, after the game setting's delay. A
/// second event restarts the delay instead of playing twice.
class CarFxEffectFirework final : public SpecificLightweightComponent<CarEntity> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    /// Whether a delayed play is still waiting.
    bool IsPlayPending() const;

private:
    void OnCarEnterLevelCompleteArea(void* sender, platform::EventArgs& e);
    void StopPlayRoutine();
    void PlayAll();
    static platform::Routine DelayedPlay(CarFxEffectFirework* self, float delay);

    platform::RoutineHandle _playCoroutine;
    platform::EventSubscription levelComplete;
};

}  // namespace hitch
