/*
 * Compares the engine's working state with that of the previous update and starts or stops the
 * smoke effects when it differs. The remembered state keeps a running effect from being started
 * again in each frame.
 */
#include "vehicle/CarFxEffectEngineSmoke.h"

#include "platform/render/ParticleSystem.h"
#include "runtime/UniqueIdGenerator.h"
#include "vehicle/CarEngine.h"
#include "vehicle/CarEntity.h"

namespace hitch {

using platform::ParticleSystem;
using platform::ParticleSystemStopBehavior;

int CarFxEffectEngineSmoke::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarFxEffectEngineSmoke::OnUpdate(float, float) {
    // A truck without an engine component counts as not working.
    const CarEngine* engine = GetOwnerComponent<CarEngine>(CarEngine::ClassId());
    const bool working = engine && engine->IsWorking();
    if (working && !isEngineWorkingLastFrame) {
        for (ParticleSystem* fx : OwnerTyped()->EngineSmokeFx())
            if (fx) fx->Play(true);
    } else if (!working && isEngineWorkingLastFrame) {
        for (ParticleSystem* fx : OwnerTyped()->EngineSmokeFx())
            if (fx) fx->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    }
    isEngineWorkingLastFrame = working;
}

void CarFxEffectEngineSmoke::OnComponentDetach() {
    SpecificLightweightComponent<CarEntity>::OnComponentDetach();
    // Unlike the stop in OnUpdate, this also clears the live particles, so no smoke is left behind
    // after detach.
    for (ParticleSystem* fx : OwnerTyped()->EngineSmokeFx())
        if (fx) fx->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace hitch
