/*
 * Blends the two children of a mixing camera with a single ratio, whose complement goes to the
 * second child. The event handlers only store their input, the distance ratio and the knob state;
 * the late update turns these into movement and writes the weights. Reverse overrides the distance
 * without erasing it, so leaving reverse heads back to the last stored distance ratio.
 */
#include "camera/RaceNormalCameraMixer.h"

#include "camera/CameraBehaviourRaceNormal.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/math/Mathf.h"
#include "platform/vcam/MixingCamera.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnCarContactAccurateAreaEventArgs.h"
#include "runtime/events/OnKnobShiftEventArgs.h"

namespace hitch {

using namespace platform;

int RaceNormalCameraMixer::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void RaceNormalCameraMixer::OnComponentAttach() {
    RaceNormalCameraControllerBase::OnComponentAttach();
    CameraBehaviourRaceNormal* behaviour = Behaviour();
    raceNormalMixingCamera = behaviour ? behaviour->RaceNormalMixingCamera() : nullptr;
    targetMixRatioAccurateArea = 1;
    // The knob flag survives a detach, so attaching again while it is set starts at 0 instead of
    // sliding there from 1.
    currentMixRatio = isCarInReversingKnob ? 0.0f : 1.0f;
    WriteWeights();
    EventService* events = Events();
    accurateAreaContact = events->Listen(OnCarContactAccurateAreaEventArgs::UniqueId(),
                                         {this, &RaceNormalCameraMixer::OnCarContactAccurateArea});
    knobShift = events->Listen(OnKnobShiftEventArgs::UniqueId(), {this, &RaceNormalCameraMixer::OnKnobShift});
}

void RaceNormalCameraMixer::OnComponentDetach() {
    RaceNormalCameraControllerBase::OnComponentDetach();
    accurateAreaContact.Reset();
    knobShift.Reset();
}

// With a radius of 8, a distance of 2 gives 0.25, a quarter follow and three quarters look-down;
// from 8 outward the ratio stays at 1.
void RaceNormalCameraMixer::OnCarContactAccurateArea(void*, EventArgs& e) {
    const auto& args = static_cast<const OnCarContactAccurateAreaEventArgs&>(e);
    // A zero radius would divide by zero: no area to blend toward.
    targetMixRatioAccurateArea =
        args.AccurateAreaDetectRadius() > 0
            ? Mathf::Clamp01(args.CenterDistanceToAccurateArea() / args.AccurateAreaDetectRadius())
            : 1.0f;
}

void RaceNormalCameraMixer::OnKnobShift(void*, EventArgs& e) {
    isCarInReversingKnob =
        static_cast<const OnKnobShiftEventArgs&>(e).ControlType() == CarControlType::Reverse;
}

void RaceNormalCameraMixer::OnLateUpdate(float elapseSeconds, float) {
    // Closes a share of the remaining gap, so the blend slows as it nears the target: at speed 2
    // and a frame of 0.02 s, going from 1 toward 0 lands on 0.96.
    currentMixRatio = Mathf::Lerp(currentMixRatio, TargetMixRatio(),
                                  Param().CamerasMixingWeightChangeSpeed() * elapseSeconds);
    WriteWeights();
}

void RaceNormalCameraMixer::WriteWeights() {
    // The pointer is cached at attach and the camera can be destroyed before this component.
    if (!raceNormalMixingCamera || raceNormalMixingCamera->IsDestroyed()) return;
    raceNormalMixingCamera->SetWeight(0, currentMixRatio);
    raceNormalMixingCamera->SetWeight(1, 1 - currentMixRatio);
}

}  // namespace hitch
