#pragma once
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

#include "platform/async/AsyncScheduler.h"

namespace hitch::platform {

template <class T = void>
class Task;

namespace detail {

struct TaskPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool done = false;
    bool detached = false;  // no Task owns the frame: it frees itself when it ends
    bool observed = false;  // the result (or error) was read by an awaiter

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
            TaskPromiseBase& p = h.promise();
            p.done = true;
            if (p.continuation) return p.continuation;  // the awaiter goes on at once
            if (p.detached) {
                std::exception_ptr error = p.error;
                h.destroy();
                AsyncScheduler::PublishUnobserved(error);
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

}  // namespace detail

/// An awaitable coroutine, started eagerly: the body runs inside the call up to its first
/// real suspension. Awaiting a task that has already completed continues at once; otherwise
/// the awaiter continues when the task completes. The frame lives until the task has
/// completed and the Task object is gone, so a dropped or forgotten task runs to its end;
/// an error that escapes a task nobody awaited goes to the unobserved-error handler. A task
/// is awaited by one coroutine at most.
///
/// Lambda coroutines: captures die at the first suspension when the lambda object is a
/// temporary. Pass what the body needs as parameters (they are copied into the frame).
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool Valid() const { return static_cast<bool>(h_); }
    bool IsCompleted() const { return !h_ || h_.promise().done; }
    bool IsFaulted() const { return h_ && h_.promise().done && h_.promise().error; }

    /// Lets the task run to its end on its own; an escaped error is published as
    /// unobserved (logged with its message by default).
    void Forget() { Release(); }

    bool await_ready() const noexcept { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept { h_.promise().continuation = awaiting; }
    T await_resume() {
        promise_type& p = h_.promise();
        p.observed = true;
        if (p.error) std::rethrow_exception(p.error);
        if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }

private:
    void Release() {
        if (!h_) return;
        promise_type& p = h_.promise();
        if (p.done) {
            std::exception_ptr error = p.observed ? nullptr : p.error;
            h_.destroy();
            AsyncScheduler::PublishUnobserved(error);
        } else {
            p.detached = true;
        }
        h_ = {};
    }

    Handle h_;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

}  // namespace detail

}  // namespace hitch::platform
