#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/BezierPath.h"
#include "platform/tween/Tween.h"

namespace hitch::platform {

/// Makes and runs tweens. Tweens advance once per frame in the loop's TweenUpdate stage, on
/// scaled time unless SetUpdate(true); the default ease is OutQuad. A tween reads its start
/// value when it starts (after its delay). A tween whose target (the transform, or what
/// SetTarget named) is destroyed stops without callbacks. An error in a callback is logged
/// and stops that tween.
class Tweens {
public:
    /// Any value with +, − and × float (float, vectors, colours) through a getter and setter.
    template <class T>
    static TweenHandle To(std::function<T()> getter, std::function<void(T)> setter, T endValue,
                          float duration) {
        return Add(std::make_unique<ValuePlugin<T>>(std::move(getter), std::move(setter), endValue),
                   duration);
    }
    static TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                             float duration) {
        return To<float>(std::move(getter), std::move(setter), endValue, duration);
    }
    static TweenHandle Color(std::function<platform::Color()> getter,
                             std::function<void(platform::Color)> setter, platform::Color endValue,
                             float duration) {
        return To<platform::Color>(std::move(getter), std::move(setter), endValue, duration);
    }
    /// World position.
    static TweenHandle Move(Transform* transform, Vector3 endValue, float duration);
    static TweenHandle MoveLocal(Transform* transform, Vector3 endValue, float duration);
    /// Anchored position of a UI rectangle (any type with AnchoredPosition / SetAnchoredPosition).
    template <class Rect>
    static TweenHandle MoveAnchored(Rect* rect, Vector2 endValue, float duration) {
        if (!rect) return {};
        return To<Vector2>([rect] { return rect->AnchoredPosition(); },
                           [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, endValue, duration)
            .SetTarget(rect);
    }
    /// Local scale.
    static TweenHandle Scale(Transform* transform, Vector3 endValue, float duration);
    static TweenHandle Scale(Transform* transform, float endValue, float duration) {
        return Scale(transform, Vector3(endValue, endValue, endValue), duration);
    }
    /// World position along a cubic Bézier path from where the transform is when the tween
    /// starts (see BezierPath for the point layout), at constant speed.
    static TweenHandle Path(Transform* transform, std::vector<Vector3> points, float duration,
                            int resolution = 10);
    /// A float that only exists for the callback.
    static TweenHandle Virtual(float from, float to, float duration,
                               std::function<void(float)> onVirtualUpdate);

    /// A tween of a new kind.
    static TweenHandle Add(std::unique_ptr<TweenPlugin> plugin, float duration);
    /// Stops every tween whose target is `target`; returns how many.
    static int Kill(const void* target, bool complete = false);
    static void KillAll(bool complete = false);
    /// Advances every tween (the loop hook calls this once per frame).
    static void Update(float scaledSeconds, float unscaledSeconds);
    static int ActiveCount();

private:
    template <class T>
    class ValuePlugin final : public TweenPlugin {
    public:
        ValuePlugin(std::function<T()> getter, std::function<void(T)> setter, T end)
            : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
        void Begin() override { start_ = getter_(); }
        void Apply(float p) override { setter_(start_ + (end_ - start_) * p); }

    private:
        std::function<T()> getter_;
        std::function<void(T)> setter_;
        T start_{};
        T end_;
    };
};

}  // namespace hitch::platform
