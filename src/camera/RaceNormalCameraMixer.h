#pragma once
#include "camera/RaceNormalCameraControllerBase.h"
#include "platform/framework/EventService.h"

namespace hitch::platform {
class MixingCamera;
}

namespace hitch {

/// Moves the mix from the follow camera (first child) to the look-down camera (second) near
/// the precise-parking area's centre and while the knob is in reverse.
class RaceNormalCameraMixer final : public RaceNormalCameraControllerBase {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedLateUpdate() const override { return true; }
    /// 0 while reversing, else the precise-area ratio.
    float TargetMixRatio() const { return isCarInReversingKnob ? 0.0f : targetMixRatioAccurateArea; }
    float CurrentMixRatio() const { return currentMixRatio; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void WriteWeights();
    void OnCarContactAccurateArea(void* sender, platform::EventArgs& e);
    void OnKnobShift(void* sender, platform::EventArgs& e);

    platform::MixingCamera* raceNormalMixingCamera = nullptr;
    float targetMixRatioAccurateArea = 1;
    float currentMixRatio = 1;
    bool isCarInReversingKnob = false;
    platform::EventSubscription accurateAreaContact;
    platform::EventSubscription knobShift;
};

}  // namespace hitch
