/*
 * Drives the noise amplitude of two virtual cameras from the owner's speed factor. Attaching
 * caches the noise stage of each camera and silences it, so shaking builds up from zero. Each late
 * update then eases both gains toward the factor times the configured amplitude; without the speed
 * updater the gains stay as they are.
 */
#include "camera/RaceNormalCameraNoiseController.h"

#include "camera/CameraBehaviourRaceNormal.h"
#include "camera/RaceNormalFollowCameraSpeedInfluenceUpdater.h"
#include "platform/math/Mathf.h"
#include "platform/vcam/PerlinNoise.h"
#include "platform/vcam/VirtualCamera.h"
#include "runtime/UniqueIdGenerator.h"

namespace hitch {

using namespace platform;

int RaceNormalCameraNoiseController::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void RaceNormalCameraNoiseController::OnComponentAttach() {
    RaceNormalCameraControllerBase::OnComponentAttach();
    CameraBehaviourRaceNormal* behaviour = Behaviour();
    if (!behaviour) return;
    if (behaviour->FollowCamera())
        noiseChannelPerlinFollow = behaviour->FollowCamera()->GetStage<PerlinNoise>();
    if (behaviour->LookDownCamera())
        noiseChannelPerlinLookDown = behaviour->LookDownCamera()->GetStage<PerlinNoise>();
    for (PerlinNoise* n : {noiseChannelPerlinFollow, noiseChannelPerlinLookDown})
        if (n) n->SetAmplitudeGain(0);
}

void RaceNormalCameraNoiseController::OnLateUpdate(float elapseSeconds, float) {
    auto* speed = GetOwnerComponent<RaceNormalFollowCameraSpeedInfluenceUpdater>(
        RaceNormalFollowCameraSpeedInfluenceUpdater::ClassId());
    if (!speed) return;
    const float target = speed->SpeedInfluenceFactor() * Param().NoiseAmplitude();
    // Each stage eases from its own gain, and one that is absent or destroyed doesn't stop the
    // other. In a frame of 0.05 s the step is 2 * 0.05, a tenth of the gap.
    for (PerlinNoise* n : {noiseChannelPerlinFollow, noiseChannelPerlinLookDown})
        if (n && !n->IsDestroyed())
            n->SetAmplitudeGain(Mathf::Lerp(n->AmplitudeGain(), target, GainChangeSpeed * elapseSeconds));
}

}  // namespace hitch
