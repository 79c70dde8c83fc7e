/*
 * Swings a barrier arm between two angles on a repeating timed cycle. Loading the scene binds the
 * arm and records its closed rotation, which later poses are built from. Each frame the shared
 * cycle code advances state and remaining time, and its progress is mapped onto rotateAngleRange.
 * A contact changes only state and time; the next update turns the arm.
 */
#include "scene/SceneElementLiftingPole.h"

#include "platform/core/FieldReader.h"
#include "platform/core/Transform.h"
#include "scene/BarrierFieldReading.h"

namespace hitch {

using namespace platform;

// The angle is measured from initialRotation, not from the arm's present pose, so repeated calls
// do not add up and angle 0 gives initialRotation back. The turn is multiplied on the left, so the
// hinge is taken in world space. Without a pedestal the world forward axis serves as hinge.
Quaternion LiftingPoleRotation(const Transform* pedestal, float angle, Quaternion initialRotation) {
    const Vector3 hinge = pedestal ? pedestal->Forward() : Vector3::forward();
    return Quaternion::AngleAxis(angle, -hinge) * initialRotation;
}

void SceneElementLiftingPole::OnDestroy() {
    arm_.Unbind();
    SceneElement::OnDestroy();
}

void SceneElementLiftingPole::OnAfterSceneLoad(const std::string& sceneName) {
    if (!IsOwnScene(sceneName)) return;
    arm_.Bind(liftingPole.Get(), {this, &SceneElementLiftingPole::OnArmCollision});
    Transform* arm = liftingPole.Get();
    if (!arm) return;
    initialRotation_ = arm->Rotation();
    remainedTimeCount_ = stayDownTime;
    currentState_ = LiftingPoleState::Down;
    currentRotateAngle_ = rotateAngleRange.min;
    loaded_ = true;
    // The arm starts at rest, and a resting arm is not written; the flag forces one write at the
    // first update.
    poseDirty_ = true;
}

void SceneElementLiftingPole::OnLightweightUpdate(float elapseSeconds, float realElapseSeconds) {
    SceneElement::OnLightweightUpdate(elapseSeconds, realElapseSeconds);
    if (!loaded_) return;
    // Taken before the advance, because the state may already be the next one afterwards.
    const bool opening = currentState_ == LiftingPoleState::MoveUp;
    const TimedBarrierStep step =
        AdvanceTimedBarrier(currentState_, remainedTimeCount_, elapseSeconds, Times());
    // With a range of 10 to 90 the span is 80: progress 0.25 gives 30 degrees when opening and 70
    // when closing.
    const float span = rotateAngleRange.max - rotateAngleRange.min;
    if (step.moving)
        currentRotateAngle_ = opening ? rotateAngleRange.min + step.progress * span
                                      : rotateAngleRange.max - step.progress * span;
    // The end angle is set outright, so it does not depend on where the curve ends.
    if (step.arrived) currentRotateAngle_ = step.arrivedUp ? rotateAngleRange.max : rotateAngleRange.min;
    // A standing barrier keeps its pose: nothing to hand to the physics.
    if (!step.moving && !step.arrived && !poseDirty_) return;
    poseDirty_ = false;
    arm_.MoveRotation(LiftingPoleRotation(pedestal.Get(), currentRotateAngle_, initialRotation_));
}

void SceneElementLiftingPole::OnArmCollision(Rigidbody*, const Collision&) {
    OnPoleContact();
}

void SceneElementLiftingPole::OnPoleContact() {
    ReverseTimedBarrier(currentState_, remainedTimeCount_, LiftingPoleState::MoveDown,
                        LiftingPoleState::MoveUp, moveTime);
}

void SceneElementLiftingPole::OnSceneReset(const std::string& sceneName) {
    // An arm that was never loaded has no recorded rotation to return to.
    if (!IsOwnScene(sceneName) || !loaded_) return;
    arm_.PlaceRotation(initialRotation_);
    currentRotateAngle_ = rotateAngleRange.min;
    remainedTimeCount_ = stayDownTime;
    currentState_ = LiftingPoleState::Down;
}

void SceneElementLiftingPole::Read(SceneElementLiftingPole& c, FieldReader& r) {
    ReadBarrierTime(r, "stayDownTime", c.stayDownTime);
    ReadBarrierTime(r, "stayUpTime", c.stayUpTime);
    ReadBarrierTime(r, "moveTime", c.moveTime);
    r.Read("moveCurve", c.moveCurve);
    ReadRangeFloat(r, "rotateAngleRange", c.rotateAngleRange);
    r.ReadRef("liftingPole", c.liftingPole);
    r.ReadRef("pedestal", c.pedestal);
}

}  // namespace hitch
