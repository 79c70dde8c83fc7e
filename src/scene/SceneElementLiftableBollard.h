#pragma once
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "scene/LiftableBollardState.h"
#include "scene/MovingBarrierPart.h"
#include "scene/SceneElement.h"
#include "scene/SceneElementInterfaces.h"
#include "scene/TimedBarrierCycle.h"

namespace hitch::platform {
class FieldReader;
class Transform;
}  // namespace hitch::platform

namespace hitch {

/// A post that rises out of the road and sinks again on a timer: up, sinking, down, rising.
/// Touching something while rising sends it back down from where it is.
class SceneElementLiftableBollard : public SceneElement,
                                    public ISceneElementOnSceneReset,
                                    public ISceneElementAfterSceneLoad {
public:
    float stayDownTime = 2;
    float stayUpTime = 2;
    float moveTime = 3;
    platform::AnimationCurve moveCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    platform::Ref<platform::Transform> liftableBollard;  ///< the moving post
    platform::Ref<platform::Transform> moveToPoint;      ///< the post's position when fully sunk

    bool ForceUpdateEnable() const override { return true; }
    void OnDestroy() override;
    void OnLightweightUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnAfterSceneLoad(const std::string& sceneName) override;
    void OnSceneReset(const std::string& sceneName) override;
    /// A contact of the post: reverses a rising post.
    void OnBollardContact();

    LiftableBollardState CurrentState() const { return currentState_; }
    float CurrentOffsetRatio() const { return currentOffsetRatio_; }  ///< 0 raised … 1 sunk
    float RemainedTimeCount() const { return remainedTimeCount_; }
    platform::Vector3 InitialPosition() const { return initialPosition_; }
    platform::Vector3 MaxOffsetDown() const { return maxOffsetDown_; }

    static void Read(SceneElementLiftableBollard& component, platform::FieldReader& reader);

private:
    void OnPostCollision(platform::Rigidbody* body, const platform::Collision& collision);
    TimedBarrierTimes Times() const { return {stayDownTime, stayUpTime, moveTime, moveCurve}; }
    MovingBarrierPart post_;
    float currentOffsetRatio_ = 0;
    float remainedTimeCount_ = 0;
    LiftableBollardState currentState_ = LiftableBollardState::Up;
    platform::Vector3 initialPosition_;
    platform::Vector3 maxOffsetDown_;
    bool loaded_ = false;
    bool poseDirty_ = false;  // the pose of the current state is not written yet
};

}  // namespace hitch
