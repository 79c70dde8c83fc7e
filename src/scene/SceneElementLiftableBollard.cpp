/*
 * Moves a post between its loaded position and moveToPoint on a repeating timed cycle. Loading the
 * scene binds the post and records both ends of its travel; until then updates and resets do
 * nothing. Each frame the shared cycle code advances state and remaining time, and its progress
 * becomes an offset ratio that gives the position. A contact changes only state and time, so the
 * post follows at the next update.
 */
#include "scene/SceneElementLiftableBollard.h"

#include "platform/core/FieldReader.h"
#include "platform/core/Transform.h"
#include "scene/BarrierFieldReading.h"

namespace hitch {

using namespace platform;

void SceneElementLiftableBollard::OnDestroy() {
    post_.Unbind();
    SceneElement::OnDestroy();
}

void SceneElementLiftableBollard::OnAfterSceneLoad(const std::string& sceneName) {
    if (!IsOwnScene(sceneName)) return;
    post_.Bind(liftableBollard.Get(), {this, &SceneElementLiftableBollard::OnPostCollision});
    Transform* post = liftableBollard.Get();
    if (!post) return;
    initialPosition_ = post->Position();
    const Transform* down = moveToPoint.Get();
    // The travel is stored as an offset: a post at height 0 with moveToPoint at -2 gets -2, so
    // ratio 0.25 puts it at -0.5. Without moveToPoint the offset is zero and the post stays put
    // while the cycle runs.
    maxOffsetDown_ = down ? down->Position() - initialPosition_ : Vector3::zero();
    currentState_ = LiftableBollardState::Up;
    currentOffsetRatio_ = 0;
    remainedTimeCount_ = stayUpTime;
    loaded_ = true;
    poseDirty_ = true;
}

void SceneElementLiftableBollard::OnLightweightUpdate(float elapseSeconds, float realElapseSeconds) {
    SceneElement::OnLightweightUpdate(elapseSeconds, realElapseSeconds);
    // The cycle starts once the scene has loaded and the raised pose is known.
    if (!loaded_) return;
    // Read before the advance, which may move currentState_ on to the next state.
    const bool rising = currentState_ == LiftableBollardState::MoveUp;
    const TimedBarrierStep step =
        AdvanceTimedBarrier(currentState_, remainedTimeCount_, elapseSeconds, Times());
    // Progress counts from the start of the current movement: 0.25 gives ratio 0.25 when sinking
    // but 0.75 when rising.
    if (step.moving) currentOffsetRatio_ = rising ? 1 - step.progress : step.progress;
    // Arrival overrides the curve's value, so each movement ends exactly on 0 or 1.
    if (step.arrived) currentOffsetRatio_ = step.arrivedUp ? 0.0f : 1.0f;
    // A standing barrier keeps its pose: nothing to hand to the physics.
    if (!step.moving && !step.arrived && !poseDirty_) return;
    poseDirty_ = false;
    post_.MovePosition(initialPosition_ + maxOffsetDown_ * currentOffsetRatio_);
}

void SceneElementLiftableBollard::OnPostCollision(Rigidbody*, const Collision&) {
    OnBollardContact();
}

void SceneElementLiftableBollard::OnBollardContact() {
    ReverseTimedBarrier(currentState_, remainedTimeCount_, LiftableBollardState::MoveUp,
                        LiftableBollardState::MoveDown, moveTime);
}

void SceneElementLiftableBollard::OnSceneReset(const std::string& sceneName) {
    // Before loading, initialPosition_ holds no recorded pose to return to.
    if (!IsOwnScene(sceneName) || !loaded_) return;
    post_.PlacePosition(initialPosition_);
    currentOffsetRatio_ = 0;
    remainedTimeCount_ = stayUpTime;
    currentState_ = LiftableBollardState::Up;
}

void SceneElementLiftableBollard::Read(SceneElementLiftableBollard& c, FieldReader& r) {
    ReadBarrierTime(r, "stayDownTime", c.stayDownTime);
    ReadBarrierTime(r, "stayUpTime", c.stayUpTime);
    ReadBarrierTime(r, "moveTime", c.moveTime);
    r.Read("moveCurve", c.moveCurve);
    r.ReadRef("liftableBollard", c.liftableBollard);
    r.ReadRef("moveToPoint", c.moveToPoint);
}

}  // namespace hitch
