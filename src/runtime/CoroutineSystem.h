#pragma once
#include "platform/async/RoutineRunner.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "runtime/SystemBase.h"

namespace hitch {

/// Runs step-per-frame routines for code that is not itself an engine object. The routines
/// run on a helper component of the "CoroutineRoot" object, made when the system attaches
/// and destroyed when it detaches (which ends the routines still running).
class CoroutineSystem final : public SystemBase<CoroutineSystem> {
public:
    /// No members of its own: the host of the routines.
    class CoroutineHelper final : public platform::Component {};

    bool NeedUpdate() const override { return true; }
    void OnUpdate(float, float) override {}

    /// Starts the routine on the helper; a null handle (nothing started) for an empty routine
    /// or when the helper is gone. The first step runs inside this call.
    platform::RoutineHandle StartCoroutine(platform::Routine routine);
    void StopCoroutine(platform::RoutineHandle handle);
    /// Stops the routine when `target` is destroyed.
    template <class T>
    void BindTarget(platform::RoutineHandle handle, const T* target) {
        platform::RoutineRunner::BindTarget(handle, target);
    }
    /// Stops every routine bound to `target`.
    void KillCoroutine(const void* target) { platform::RoutineRunner::KillCoroutine(target); }

    platform::GameObject* CoroutineRoot() const { return coroutineRoot.Get(); }

private:
    friend class SystemBase<CoroutineSystem>;
    CoroutineSystem() = default;
    void OnSystemAttached() override;
    void OnSystemDetached() override;

    platform::Ref<platform::GameObject> coroutineRoot;
    platform::Ref<CoroutineHelper> coroutineHelper;
};

}  // namespace hitch
