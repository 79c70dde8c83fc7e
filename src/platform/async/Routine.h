#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace hitch::platform {

/// What a routine waits for between two steps.
struct WaitForSeconds {
    float seconds;  ///< scaled time
};
struct WaitForSecondsRealtime {
    float seconds;  ///< unscaled time
};
struct WaitWhileFalse {
    std::function<bool()> predicate;  ///< checked once per frame; the routine goes on when true
};

/// A step-per-frame routine: a coroutine that yields between steps.
///   co_yield nullptr;                      // next frame
///   co_yield WaitForSeconds{0.5f};         // scaled time
///   co_yield WaitForSecondsRealtime{1};    // unscaled time
///   co_yield WaitWhileFalse{pred};         // until pred() is true
///   co_yield OtherRoutine();               // run a nested routine to its end
/// A routine does nothing until a RoutineRunner starts it.
class Routine {
public:
    struct promise_type {
        enum class Wait { Frame, Seconds, RealSeconds, Predicate, Nested };
        Wait wait = Wait::Frame;
        float seconds = 0;
        std::function<bool()> predicate;
        Routine* nested = nullptr;  // lives in the routine's frame while it waits
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) noexcept {
            wait = Wait::Frame;
            return {};
        }
        std::suspend_always yield_value(WaitForSeconds w) noexcept {
            wait = Wait::Seconds;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always yield_value(WaitForSecondsRealtime w) noexcept {
            wait = Wait::RealSeconds;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always yield_value(WaitWhileFalse w) {
            wait = Wait::Predicate;
            predicate = std::move(w.predicate);
            return {};
        }
        /// The nested routine is kept in an awaiter that lives in this frame while suspended.
        struct NestedAwaiter;
        NestedAwaiter yield_value(Routine&& routine) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }
    Handle GetHandle() const { return h_; }

private:
    Handle h_;
};

struct Routine::promise_type::NestedAwaiter {
    Routine routine;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        h.promise().wait = Wait::Nested;
        h.promise().nested = &routine;
    }
    void await_resume() noexcept {}
};

inline Routine::promise_type::NestedAwaiter Routine::promise_type::yield_value(Routine&& routine) noexcept {
    return NestedAwaiter{std::move(routine)};
}

}  // namespace hitch::platform
