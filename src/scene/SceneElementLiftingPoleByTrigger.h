#pragma once
#include "platform/core/Object.h"
#include "platform/framework/EventSubscription.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/Tween.h"
#include "scene/MovingBarrierPart.h"
#include "scene/SceneElement.h"
#include "scene/SceneElementInterfaces.h"
#include "util/RangeFloat.h"

namespace hitch::platform {
class EventArgs;
class FieldReader;
class Transform;
}  // namespace hitch::platform

namespace hitch {

/// A barrier arm that opens once the first level's release guide is done: a second later it
/// swings up over `moveTime` seconds of unscaled time, eased by `moveCurve`. Where the guide
/// does not run (the first level come round again) it stands open from the start.
class SceneElementLiftingPoleByTrigger : public SceneElement,
                                         public ISceneElementOnSceneReset,
                                         public ISceneElementAfterSceneLoad,
                                         public ISceneElementBeforeSceneUnload {
public:
    static constexpr float kOpenDelay = 1;  ///< seconds between the guide's end and the movement

    float moveTime = 3;
    platform::AnimationCurve moveCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    RangeFloat rotateAngleRange{0, 90};
    platform::Ref<platform::Transform> liftingPole;
    platform::Ref<platform::Transform> pedestal;

    void OnDestroy() override;
    void OnAfterSceneLoad(const std::string& sceneName) override;
    void OnBeforeSceneUnload(const std::string& sceneName) override;
    void OnSceneReset(const std::string& sceneName) override;
    void OnCarReleaseGuideComplete(void* sender, platform::EventArgs& e);

    bool IsMoving() const { return moveTween_.IsActive(); }
    bool IsSubscribed() const { return releaseGuideComplete_.IsSubscribed(); }
    platform::Quaternion InitialRotation() const { return initialRotation_; }

    /// Whether the release guide runs in this play.
    static bool GuideRuns();

    static void Read(SceneElementLiftingPoleByTrigger& component, platform::FieldReader& reader);

private:
    void Unsubscribe();
    void StandOpenWithoutGuide();
    void OnArmCollision(platform::Rigidbody*, const platform::Collision&) {}
    MovingBarrierPart arm_;
    platform::TweenHandle moveTween_;
    platform::Quaternion initialRotation_;
    platform::EventSubscription releaseGuideComplete_;
};

}  // namespace hitch
