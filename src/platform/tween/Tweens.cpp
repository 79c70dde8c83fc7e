/*
 * Runs tweens from a shared pool, advanced once per TweenUpdate stage by a hook that the first Add
 * installs. Add activates a pooled tween, Update passes it to Advance, and Advance starts its
 * plugin, applies the eased progress and runs the callbacks. Ending or killing a tween only clears
 * its active flag; Recycle later takes it off the active list, resets it and raises its
 * generation, so that old handles no longer match when the object is reused.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

namespace hitch::platform {

namespace {

struct State {
    // Owns the tweens, while free and active only point into it. Entries are not removed, so a
    // handle's pointer stays valid after its tween has ended.
    std::vector<std::unique_ptr<Tween>> storage;
    std::vector<Tween*> free;
    std::vector<Tween*> active;  // in creation order
    bool hooked = false;
};

State& S() {
    static State s;
    return s;
}

// Runs a tween's callback or plugin; an error is logged and stops the tween.
template <class Fn>
bool Guarded(Tween& t, Fn&& fn) {
    // Catching here keeps one failing callback from ending the update of the other tweens.
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Debug::LogException(e, "tween callback");
    } catch (...) {
        Debug::LogError("Unknown exception in a tween callback");
    }
    (void)t;
    // False only reports the failure; deactivating the tween is up to the caller.
    return false;
}

class PathPlugin final : public TweenPlugin {
public:
    PathPlugin(Transform* t, std::vector<Vector3> points, int resolution)
        : transform_(t), points_(std::move(points)), resolution_(resolution) {}
    // The path is built when the tween starts, after any delay, so it leaves from where the
    // transform is then. The points themselves are world positions and do not shift with it.
    void Begin() override { path_ = BezierPath(transform_->Position(), points_, resolution_); }
    void Apply(float p) override { transform_->SetPosition(path_.Evaluate(p)); }

private:
    Transform* transform_;
    std::vector<Vector3> points_;
    int resolution_;
    BezierPath path_;
};

class VirtualPlugin final : public TweenPlugin {
public:
    VirtualPlugin(float from, float to, std::function<void(float)> fn)
        : from_(from), to_(to), fn_(std::move(fn)) {}
    void Begin() override {}
    // Progress is not clamped, so a back ease goes past the end: from 10 to 20 at p = 1.1 gives
    // 21. An empty function throws here, which Guarded logs.
    void Apply(float p) override { fn_(from_ + (to_ - from_) * p); }

private:
    float from_, to_;
    std::function<void(float)> fn_;
};

}  // namespace

// Clears settings as well as run state, since the next user of the object expects defaults. The
// generation is left alone because it must keep rising across reuses.
void Tween::Reset() {
    plugin.reset();
    watch = LifeWatch();
    targetKey = nullptr;
    curve.reset();
    onUpdate = nullptr;
    onComplete = nullptr;
    duration = delay = delayLeft = elapsed = 0;
    ease = Ease::OutQuad;
    loops = 1;
    loopType = LoopType::Restart;
    unscaledTime = false;
    completedLoops = 0;
    started = false;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (IsActive()) tween_->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    if (IsActive()) {
        tween_->ease = Ease::Custom;
        // The tween keeps its own copy, so the caller's curve need not outlive the call.
        tween_->curve = curve;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Ignored once the tween has started; before that it restarts the countdown with the new
    // delay.
    if (IsActive() && !tween_->started) tween_->delay = tween_->delayLeft = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType loopType) {
    if (IsActive()) {
        // Any negative count becomes -1 and 0 becomes 1, so a tween plays at least one loop.
        tween_->loops = loops < 0 ? -1 : std::max(1, loops);
        tween_->loopType = loopType;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool ignoreTimeScale) {
    if (IsActive()) tween_->unscaledTime = ignoreTimeScale;
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (IsActive()) tween_->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (IsActive()) tween_->onComplete = std::move(callback);
    return *this;
}

namespace {

void Deactivate(Tween* t) {
    t->active = false;
}

// Loops count from 0, so under Yoyo loops 1, 3, 5 and so on run from end to start.
bool Backward(const Tween& t, int loopIndex) {
    return t.loopType == LoopType::Yoyo && loopIndex % 2 == 1;
}

float Eased(const Tween& t, float progress) {
    // Without a curve, Ease::Custom gets null and falls back to linear.
    return EvaluateEase(t.ease, progress, t.curve ? &*t.curve : nullptr);
}

// Jumps to the end of the last loop (or of the current one for endless tweens).
void Finish(Tween& t, bool callComplete) {
    // A tween killed during its delay has not read its start value yet, so Begin must run before
    // Apply.
    if (!t.started) {
        t.started = true;
        if (!Guarded(t, [&] { t.plugin->Begin(); })) return Deactivate(&t);
    }
    const int lastLoop = t.loops < 0 ? t.completedLoops : t.loops - 1;
    // A Yoyo tween with 2 loops ends on loop 1, which runs backward, so it finishes at its start
    // value.
    const float end = Backward(t, lastLoop) ? 0.0f : 1.0f;
    auto onComplete = callComplete && t.loops >= 0 ? t.onComplete : nullptr;
    // Deactivated before any outside code runs, so a Kill from the setter or the callback finds
    // nothing left to do.
    Deactivate(&t);
    if (!Guarded(t, [&] { t.plugin->Apply(Eased(t, end)); })) return;
    if (onComplete) Guarded(t, onComplete);
}

void Advance(Tween& t, float dt) {
    if (t.delayLeft > 0) {
        t.delayLeft -= dt;
        if (t.delayLeft > 0) return;
        // Time beyond the delay counts towards the first loop: with 0.05 s left and a step of 0.08
        // s, the tween starts 0.03 s in.
        dt = -t.delayLeft;
        t.delayLeft = 0;
    }
    if (!t.started) {
        t.started = true;
        if (!Guarded(t, [&] { t.plugin->Begin(); })) return Deactivate(&t);
    }
    t.elapsed += dt;
    // A long step can cross several loops: at a duration of 0.5 s, 1.2 s elapsed leaves 2
    // completed loops and 0.2 s into the third.
    while (t.elapsed >= t.duration) {
        const bool last = t.loops >= 0 && t.completedLoops + 1 >= t.loops;
        // A zero duration has to end here even for endless tweens, because subtracting 0 from
        // elapsed would never leave the loop.
        if (last || t.duration <= 0) {
            // Ended: the final value, then the callbacks (which may start new tweens).
            const float end = Backward(t, t.completedLoops) ? 0.0f : 1.0f;
            auto onUpdate = t.onUpdate;
            auto onComplete = t.loops >= 0 ? t.onComplete : nullptr;
            if (!Guarded(t, [&] { t.plugin->Apply(Eased(t, end)); })) return Deactivate(&t);
            // Inactive before the callbacks run, so that they see the tween as over and can start
            // another on the same target.
            Deactivate(&t);
            if (onUpdate && !Guarded(t, onUpdate)) return;
            if (onComplete) Guarded(t, onComplete);
            return;
        }
        t.elapsed -= t.duration;
        ++t.completedLoops;
    }
    float progress = t.elapsed / t.duration;
    // Mirrored before easing, so the way back retraces the same values as the way out.
    if (Backward(t, t.completedLoops)) progress = 1 - progress;
    if (!Guarded(t, [&] { t.plugin->Apply(Eased(t, progress)); })) return Deactivate(&t);
    if (t.onUpdate && !Guarded(t, t.onUpdate)) Deactivate(&t);
}

void Recycle() {
    State& s = S();
    // Order among the remaining tweens is kept, so they go on updating in creation order.
    auto it = std::remove_if(s.active.begin(), s.active.end(), [&s](Tween* t) {
        if (t->active) return false;
        t->Reset();
        // A handle made with generation 3 stops matching once this reaches 4, even after the
        // object is active again for someone else.
        ++t->generation;
        s.free.push_back(t);
        return true;
    });
    s.active.erase(it, s.active.end());
}

}  // namespace

void TweenHandle::Kill(bool complete) {
    if (!IsActive()) return;
    // Either way the tween stays on the active list, marked inactive, until Recycle runs.
    if (complete)
        Finish(*tween_, true);
    else
        Deactivate(tween_);
}

// The plugin must not be null, as it is called unchecked later. Nothing is read or applied here;
// Begin waits for the first update past the delay, which leaves time to chain setters on the
// handle.
TweenHandle Tweens::Add(std::unique_ptr<TweenPlugin> plugin, float duration) {
    State& s = S();
    if (!s.hooked) {
        s.hooked = true;
        PlayerLoop::AddHook(LoopStage::TweenUpdate, "Tweens.Update",
                            [] { Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    }
    Tween* t;
    if (!s.free.empty()) {
        t = s.free.back();
        s.free.pop_back();
    } else {
        s.storage.push_back(std::make_unique<Tween>());
        t = s.storage.back().get();
    }
    t->plugin = std::move(plugin);
    // A negative duration counts as 0, which ends the tween on the first update after its delay.
    t->duration = std::max(0.0f, duration);
    t->active = true;
    s.active.push_back(t);
    return TweenHandle(t, t->generation);
}

TweenHandle Tweens::Move(Transform* transform, Vector3 endValue, float duration) {
    // The empty handle accepts the usual chained calls and ignores them.
    if (!transform) return {};
    // The lambdas hold a bare pointer, so SetTarget is needed for Update to notice a destroyed
    // transform and stop before using it.
    return To<Vector3>([transform] { return transform->Position(); },
                       [transform](Vector3 v) { transform->SetPosition(v); }, endValue, duration)
        .SetTarget(transform);
}

TweenHandle Tweens::MoveLocal(Transform* transform, Vector3 endValue, float duration) {
    if (!transform) return {};
    return To<Vector3>([transform] { return transform->LocalPosition(); },
                       [transform](Vector3 v) { transform->SetLocalPosition(v); }, endValue, duration)
        .SetTarget(transform);
}

TweenHandle Tweens::Scale(Transform* transform, Vector3 endValue, float duration) {
    if (!transform) return {};
    return To<Vector3>([transform] { return transform->LocalScale(); },
                       [transform](Vector3 v) { transform->SetLocalScale(v); }, endValue, duration)
        .SetTarget(transform);
}

TweenHandle Tweens::Path(Transform* transform, std::vector<Vector3> points, float duration, int resolution) {
    if (!transform) return {};
    // Checked now, so that a bad path fails where it is made rather than a frame later.
    BezierPath check(Vector3::zero(), points, resolution);
    (void)check;
    // Only the grouping of the points was checked above; the real path is built in
    // PathPlugin::Begin.
    return Add(std::make_unique<PathPlugin>(transform, std::move(points), resolution), duration)
        .SetTarget(transform);
}

TweenHandle Tweens::Virtual(float from, float to, float duration,
                            std::function<void(float)> onVirtualUpdate) {
    // No target is set, so Kill by target cannot find this tween unless the caller adds one with
    // SetTarget.
    return Add(std::make_unique<VirtualPlugin>(from, to, std::move(onVirtualUpdate)), duration);
}

int Tweens::Kill(const void* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    State& s = S();
    // By index: a completion callback may add tweens.
    for (size_t i = 0; i < s.active.size(); ++i) {
        Tween* t = s.active[i];
        // Targets match by address. Tweens added to the same target by a completion callback are
        // reached by this loop too, and are killed and counted as well.
        if (!t->active || t->targetKey != target) continue;
        ++n;
        if (complete)
            Finish(*t, true);
        else
            Deactivate(t);
    }
    return n;
}

void Tweens::KillAll(bool complete) {
    State& s = S();
    for (size_t i = 0; i < s.active.size(); ++i) {
        Tween* t = s.active[i];
        if (!t->active) continue;
        if (complete)
            Finish(*t, true);
        else
            Deactivate(t);
    }
    Recycle();
}

void Tweens::Update(float scaledSeconds, float unscaledSeconds) {
    State& s = S();
    const size_t count = s.active.size();  // tweens made during the update start next frame
    for (size_t i = 0; i < count; ++i) {
        Tween* t = s.active[i];
        // An earlier tween's callback may have killed this one during the same pass.
        if (!t->active) continue;
        // Tweens without a watched target skip this check and run until they end or are killed.
        if (t->watch.Watching() && !t->watch.Alive()) {
            Deactivate(t);  // the target is gone: stop without callbacks
            continue;
        }
        Advance(*t, t->unscaledTime ? unscaledSeconds : scaledSeconds);
    }
    Recycle();
}

int Tweens::ActiveCount() {
    // Ended tweens can still be on the list before Recycle, so its size would count too many.
    int n = 0;
    for (Tween* t : S().active)
        if (t->active) ++n;
    return n;
}

}  // namespace hitch::platform
