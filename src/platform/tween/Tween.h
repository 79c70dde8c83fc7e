#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/framework/Trackable.h"
#include "platform/math/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace hitch::platform {

enum class LoopType { Restart, Yoyo };

/// What a tween drives: reads its start when the tween starts (after the delay) and
/// applies the eased progress (0…1, beyond for back eases).
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    virtual void Begin() = 0;
    virtual void Apply(float easedProgress) = 0;
};

/// One running tween; owned and reused by Tweens, reached through a TweenHandle.
class Tween {
public:
    float duration = 0;  ///< seconds per loop
    float delay = 0;     ///< seconds before the first loop
    Ease ease = Ease::OutQuad;
    std::optional<AnimationCurve> curve;  ///< for Ease::Custom
    int loops = 1;                        ///< -1 for ever
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // Run state, kept by Tweens; callers go through TweenHandle.
    void Reset();

    std::unique_ptr<TweenPlugin> plugin;
    LifeWatch watch;  // the target, when it is an engine object or a Trackable
    const void* targetKey = nullptr;
    float delayLeft = 0;
    float elapsed = 0;  // seconds into the current loop
    int completedLoops = 0;
    bool started = false;
    bool active = false;
    uint32_t generation = 0;
};

/// Refers to a tween while it runs; every call on a finished or killed tween does nothing.
/// The setters chain: `Tweens::Move(t, p, 1).SetEase(Ease::InOutQuad).SetDelay(0.5f)`.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tween* tween, uint32_t generation) : tween_(tween), generation_(generation) {}

    bool IsActive() const { return tween_ && tween_->active && tween_->generation == generation_; }
    TweenHandle& SetEase(Ease ease);
    /// A curve over 0…1 used as the ease.
    TweenHandle& SetEase(const AnimationCurve& curve);
    TweenHandle& SetDelay(float seconds);
    /// loops: -1 runs for ever.
    TweenHandle& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    /// Runs on unscaled time when true.
    TweenHandle& SetUpdate(bool ignoreTimeScale);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);
    /// Names the target for Tweens::Kill and stops the tween when it is destroyed.
    template <class T>
    TweenHandle& SetTarget(const T* target) {
        if (IsActive()) {
            tween_->watch = LifeWatch::For<T>(target);
            tween_->targetKey = target;
        }
        return *this;
    }
    /// Stops the tween; with complete, it first jumps to its end and calls OnComplete
    /// (for ever-looping tweens: stops where the current loop ends, without OnComplete).
    void Kill(bool complete = false);
    /// Seconds of the current loop's time elapsed (0 when not active).
    float Elapsed() const { return IsActive() ? tween_->elapsed : 0; }

private:
    Tween* tween_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace hitch::platform
