/*
 * Waits for the level-complete event, then plays the truck's firework effects after a delay. The
 * event handler starts DelayedPlay as a routine and keeps its handle, through which the wait can
 * be queried, restarted or cancelled. Detaching ends the subscription, the wait and the effects,
 * in that order, so nothing can start them again afterwards.
 */
#include "vehicle/CarFxEffectFirework.h"

#include "data/GameSetting.h"
#include "data/SettingUtility.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/render/ParticleSystem.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnCarEnterLevelCompleteAreaEventArgs.h"
#include "vehicle/CarEntity.h"

namespace hitch {

using platform::ParticleSystem;

int CarFxEffectFirework::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarFxEffectFirework::OnComponentAttach() {
    SpecificLightweightComponent<CarEntity>::OnComponentAttach();
    levelComplete = platform::Events()->Listen(OnCarEnterLevelCompleteAreaEventArgs::UniqueId(),
                                               {this, &CarFxEffectFirework::OnCarEnterLevelCompleteArea});
}

void CarFxEffectFirework::OnComponentDetach() {
    SpecificLightweightComponent<CarEntity>::OnComponentDetach();
    levelComplete.Reset();
    StopPlayRoutine();
    for (ParticleSystem* fx : OwnerTyped()->FireworkFx())
        if (fx) fx->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
}

bool CarFxEffectFirework::IsPlayPending() const {
    return platform::RoutineRunner::IsRunning(_playCoroutine);
}

void CarFxEffectFirework::StopPlayRoutine() {
    if (_playCoroutine) {
        // The stop goes through the coroutine system when there is one, just as the start does;
        // otherwise the runner handles it directly.
        if (CoroutineSystem* coroutines = CoroutineSystem::Current())
            coroutines->StopCoroutine(_playCoroutine);
        else
            platform::RoutineRunner::Stop(_playCoroutine);
    }
    _playCoroutine = {};
}

platform::Routine CarFxEffectFirework::DelayedPlay(CarFxEffectFirework* self, float delay) {
    co_yield platform::WaitForSeconds{delay};
    // The wait is over, so the handle is dropped before playing: IsPlayPending turns false and a
    // later stop finds nothing to cancel.
    self->_playCoroutine = {};
    self->PlayAll();
}

void CarFxEffectFirework::OnCarEnterLevelCompleteArea(void*, platform::EventArgs&) {
    // With a delay of 2 s, events at 0 s and 1 s give one play at 3 s.
    StopPlayRoutine();
    const auto& setting = SettingUtility::GameSetting();
    // Without a loaded game setting the delay is the default of a freshly made parameter block.
    const float delay = setting ? setting->FxParam().FireworkPlayDelay()
                                : GameSetting::FxEffectParameter{}.FireworkPlayDelay();
    CoroutineSystem* coroutines = CoroutineSystem::Current();
    // The routine belongs to the coroutine system; bound to this component so it ends with it.
    _playCoroutine = coroutines ? coroutines->StartCoroutine(DelayedPlay(this, delay))
                                : platform::RoutineRunner::Start(DelayedPlay(this, delay), OwnerTyped());
    // DelayedPlay holds a bare pointer to this component, so the routine must not outlive it.
    platform::RoutineRunner::BindTarget(_playCoroutine, this);
}

void CarFxEffectFirework::PlayAll() {
    for (ParticleSystem* fx : OwnerTyped()->FireworkFx())
        if (fx) fx->Play(true);
}

}  // namespace hitch
