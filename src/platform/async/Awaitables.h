#pragma once
#include <functional>

#include "platform/async/AsyncScheduler.h"
#include "platform/core/Time.h"

namespace hitch::platform {

namespace detail {

/// Awaiter that parks the coroutine in the scheduler with its wait record.
struct SchedulerAwaiter {
    AsyncWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { AsyncScheduler::Add(h, &wait); }
    void await_resume() const {
        if (wait.error) std::rethrow_exception(wait.error);
    }
};

}  // namespace detail

/// Resumes at the next frame's async update.
inline detail::SchedulerAwaiter NextFrame(CancellationToken token = {}) {
    detail::SchedulerAwaiter a;
    a.wait.kind = AsyncWait::Kind::NextFrame;
    a.wait.frame = TimeState::Get().frameCount;
    a.wait.token = std::move(token);
    return a;
}

/// Resumes at the first async update, from the next frame on, at which `seconds` have
/// passed on the scaled clock (or the unscaled one with ignoreTimeScale).
inline detail::SchedulerAwaiter Delay(double seconds, bool ignoreTimeScale = false,
                                      CancellationToken token = {}) {
    const TimeState& ts = TimeState::Get();
    detail::SchedulerAwaiter a;
    a.wait.kind = AsyncWait::Kind::Delay;
    a.wait.frame = ts.frameCount;
    a.wait.unscaled = ignoreTimeScale;
    a.wait.due = (ignoreTimeScale ? ts.unscaledTime : ts.time) + seconds;
    a.wait.token = std::move(token);
    return a;
}

/// Resumes at the first async update at which the predicate answers true; it is checked
/// once per frame. An error from the predicate ends the wait with that error.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> predicate, CancellationToken token = {})
        : predicate_(std::move(predicate)) {
        wait_.kind = AsyncWait::Kind::WaitUntil;
        wait_.token = std::move(token);
    }
    WaitUntil(const WaitUntil&) = delete;
    WaitUntil& operator=(const WaitUntil&) = delete;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        wait_.predicate = &predicate_;
        AsyncScheduler::Add(h, &wait_);
    }
    void await_resume() const {
        if (wait_.error) std::rethrow_exception(wait_.error);
    }

private:
    std::function<bool()> predicate_;
    AsyncWait wait_;
};

}  // namespace hitch::platform
