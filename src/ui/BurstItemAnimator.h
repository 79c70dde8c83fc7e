#pragma once
#include <functional>

#include "platform/async/RoutineRunner.h"
#include "platform/math/Vector3.h"
#include "runtime/SimpleObjectPool.h"

namespace hitch::platform {
class RectTransform;
}

namespace hitch {

/// Flies a burst of copies of a template along random cubic curves from one point to
/// another (the coin burst). Owned by a form; its routine and tweens are bound to the
/// template and the items, so they stop if the form's objects are destroyed.
class BurstItemAnimator {
public:
    /// Deactivates the template.
    explicit BurstItemAnimator(platform::RectTransform* itemTemplate);
    ~BurstItemAnimator();
    BurstItemAnimator(const BurstItemAnimator&) = delete;
    BurstItemAnimator& operator=(const BurstItemAnimator&) = delete;

    bool IsAnimationComplete() const { return isAnimationComplete; }
    /// Starts a burst (world positions and ranges; times in scaled seconds), cutting short
    /// any burst still running without its callback.
    void PlayAnimation(int spawnCount, platform::Vector3 startPosition, float randomStartRange,
                       float startControlPointRange, platform::Vector3 endPosition, float randomEndRange,
                       float endControlPointRange, float eachBurstAnimTime, float burstInterval,
                       std::function<void()> onComplete, std::function<void()> onEachItemMoveComplete);
    void Complete(bool callCompleteCallback);
    /// Ends the burst and destroys every pooled item.
    void Dispose();
    int ItemsOut() const { return itemPool.ObtainedCount(); }

private:
    platform::Routine Burst(int spawnCount, platform::Vector3 startPosition, float randomStartRange,
                            float startControlPointRange, platform::Vector3 endPosition, float randomEndRange,
                            float endControlPointRange, float eachBurstAnimTime, float burstInterval,
                            std::function<void()> onComplete, std::function<void()> onEachItemMoveComplete);

    platform::Ref<platform::RectTransform> itemTemplate;
    SimpleObjectPool<platform::Ref<platform::RectTransform>> itemPool;
    platform::RoutineHandle cor;
    std::function<void()> onAnimationComplete;
    bool isAnimationComplete = true;
};

}  // namespace hitch
