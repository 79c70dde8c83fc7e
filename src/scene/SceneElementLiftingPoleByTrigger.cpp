/*
 * Keeps a barrier arm closed until the release guide's completion event, then opens it once with a
 * tween. Loading the scene binds the arm, subscribes to the event and records the closed rotation.
 * Where the guide does not run, the arm is placed open at once, both on load and on reset. The
 * subscription lasts until the scene unloads or the element is destroyed, so it survives a reset.
 */
#include "scene/SceneElementLiftingPoleByTrigger.h"

#include "data/GameDataSystem.h"
#include "platform/core/FieldReader.h"
#include "platform/core/Transform.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/tween/Tweens.h"
#include "runtime/events/OnCarReleaseGuideCompleteEventArgs.h"
#include "scene/BarrierFieldReading.h"
#include "scene/SceneElementLiftingPole.h"

namespace hitch {

using namespace platform;

void SceneElementLiftingPoleByTrigger::OnDestroy() {
    // The tween's callback uses this object and arm_, so it has to stop before either goes away.
    moveTween_.Kill();
    Unsubscribe();
    arm_.Unbind();
    SceneElement::OnDestroy();
}

void SceneElementLiftingPoleByTrigger::OnAfterSceneLoad(const std::string& sceneName) {
    if (!IsOwnScene(sceneName)) return;
    // Only for the kinematic body; the arm does not react to contacts.
    arm_.Bind(liftingPole.Get(), {this, &SceneElementLiftingPoleByTrigger::OnArmCollision});
    // A repeated load notification must not add a second subscription.
    if (!releaseGuideComplete_.IsSubscribed())
        releaseGuideComplete_ =
            Events()->Listen(OnCarReleaseGuideCompleteEventArgs::UniqueId(),
                             {this, &SceneElementLiftingPoleByTrigger::OnCarReleaseGuideComplete});
    if (const Transform* arm = liftingPole.Get()) initialRotation_ = arm->Rotation();
    // Needs initialRotation_ from the line above, since the open pose is built on it.
    StandOpenWithoutGuide();
}

bool SceneElementLiftingPoleByTrigger::GuideRuns() {
    // The release guide is part of the first play of the first level only (a retry of it
    // included); once the levels have come round again it never runs.
    const GameDataSystem* data = GameDataSystem::Current();
    // With no game data the guide counts as running, so the arm starts closed and waits for the
    // event.
    return !data || data->VirtualLevel() == 1;
}

void SceneElementLiftingPoleByTrigger::StandOpenWithoutGuide() {
    // Without the guide nothing would ever open the pole, and the level could not be won.
    if (GuideRuns()) return;
    // The same angle the tween ends on: 90 for the default range of 0 to 90.
    arm_.PlaceRotation(
        LiftingPoleRotation(pedestal.Get(), rotateAngleRange.min + rotateAngleRange.max, initialRotation_));
}

void SceneElementLiftingPoleByTrigger::OnBeforeSceneUnload(const std::string& sceneName) {
    if (!IsOwnScene(sceneName)) return;
    Unsubscribe();
}

void SceneElementLiftingPoleByTrigger::Unsubscribe() {
    releaseGuideComplete_.Reset();
}

void SceneElementLiftingPoleByTrigger::OnCarReleaseGuideComplete(void*, EventArgs&) {
    // If the event comes again, the earlier tween must not go on driving the arm beside the new
    // one.
    moveTween_.Kill();
    const float from = rotateAngleRange.min;
    // Each step computes the full rotation from initialRotation_, so nothing accumulates over
    // frames. With the defaults, v runs from 0 to 90 over 3 seconds.
    moveTween_ = Tweens::Virtual(from, rotateAngleRange.max, moveTime,
                                 [this](float v) {
                                     arm_.MoveRotation(LiftingPoleRotation(
                                         pedestal.Get(), rotateAngleRange.min + v, initialRotation_));
                                 })
                     .SetEase(moveCurve)
                     .SetUpdate(true)
                     .SetDelay(kOpenDelay)
                     .SetTarget(this);
}

void SceneElementLiftingPoleByTrigger::OnSceneReset(const std::string& sceneName) {
    if (!IsOwnScene(sceneName)) return;
    // Killed first, or a running or delayed tween would overwrite the pose placed next.
    moveTween_.Kill();
    arm_.PlaceRotation(initialRotation_);
    StandOpenWithoutGuide();
}

void SceneElementLiftingPoleByTrigger::Read(SceneElementLiftingPoleByTrigger& c, FieldReader& r) {
    ReadBarrierTime(r, "moveTime", c.moveTime);
    r.Read("moveCurve", c.moveCurve);
    ReadRangeFloat(r, "rotateAngleRange", c.rotateAngleRange);
    r.ReadRef("liftingPole", c.liftingPole);
    r.ReadRef("pedestal", c.pedestal);
}

}  // namespace hitch
