#pragma once
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "scene/LiftingPoleState.h"
#include "scene/MovingBarrierPart.h"
#include "scene/SceneElement.h"
#include "scene/SceneElementInterfaces.h"
#include "scene/TimedBarrierCycle.h"
#include "util/RangeFloat.h"

namespace hitch::platform {
class FieldReader;
class Transform;
}  // namespace hitch::platform

namespace hitch {

/// The rotation of a pole arm `angle` degrees open: about the pedestal's hinge (its forward
/// axis, turned so that opening lifts the arm), applied over the arm's closed rotation.
platform::Quaternion LiftingPoleRotation(const platform::Transform* pedestal, float angle,
                                         platform::Quaternion initialRotation);

/// A barrier arm that swings open and shut on a timer: closed, opening, open, closing.
/// Touching something while closing opens it again from where it is.
class SceneElementLiftingPole : public SceneElement,
                                public ISceneElementOnSceneReset,
                                public ISceneElementAfterSceneLoad {
public:
    float stayDownTime = 2;
    float stayUpTime = 2;
    float moveTime = 3;
    platform::AnimationCurve moveCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    RangeFloat rotateAngleRange{0, 90};              ///< degrees, closed … open
    platform::Ref<platform::Transform> liftingPole;  ///< the arm
    platform::Ref<platform::Transform> pedestal;     ///< the base; its forward axis is the hinge

    bool ForceUpdateEnable() const override { return true; }
    void OnDestroy() override;
    void OnLightweightUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnAfterSceneLoad(const std::string& sceneName) override;
    void OnSceneReset(const std::string& sceneName) override;
    /// A contact of the arm: reverses a closing arm.
    void OnPoleContact();

    LiftingPoleState CurrentState() const { return currentState_; }
    float CurrentRotateAngle() const { return currentRotateAngle_; }
    float RemainedTimeCount() const { return remainedTimeCount_; }
    platform::Quaternion InitialRotation() const { return initialRotation_; }

    static void Read(SceneElementLiftingPole& component, platform::FieldReader& reader);

private:
    void OnArmCollision(platform::Rigidbody* body, const platform::Collision& collision);
    TimedBarrierTimes Times() const { return {stayDownTime, stayUpTime, moveTime, moveCurve}; }
    MovingBarrierPart arm_;
    float currentRotateAngle_ = 0;
    float remainedTimeCount_ = 0;
    LiftingPoleState currentState_ = LiftingPoleState::Down;
    platform::Quaternion initialRotation_;
    bool loaded_ = false;
    bool poseDirty_ = false;  // the pose of the current state is not written yet
};

}  // namespace hitch
