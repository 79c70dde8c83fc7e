#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/async/Task.h"

namespace hitch::platform {

/// A task completed by hand. Coroutines awaiting it resume at the next async update after
/// it completes (or at once when it already has). Copies share one state. While coroutines
/// wait on it the scheduler knows it, so that AsyncScheduler::CancelAll ends their wait too.
/// Main thread only.
template <class T = void>
class CompletionSource {
    struct State final : PendingCompletion {
        bool done = false;
        std::exception_ptr error;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::vector<std::coroutine_handle<>> waiting;

        State() = default;
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        ~State() { AsyncScheduler::Untrack(this); }
        void Cancel() override {
            if (done) return AsyncScheduler::Untrack(this);
            error = std::make_exception_ptr(OperationCanceledException());
            Complete();
        }
        bool Complete() {
            done = true;
            AsyncScheduler::Untrack(this);
            for (auto h : waiting) AsyncScheduler::PostReady(h);
            waiting.clear();
            return true;
        }
    };

public:
    CompletionSource() : state_(std::make_shared<State>()) {}

    bool IsCompleted() const { return state_->done; }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        if (state_->done) return false;
        state_->value.emplace(std::move(value));
        return Complete();
    }
    template <class U = T>
    requires std::is_void_v<U>
    bool TrySetResult() {
        if (state_->done) return false;
        return Complete();
    }
    bool TrySetException(std::exception_ptr error) {
        if (state_->done) return false;
        state_->error = std::move(error);
        return Complete();
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

    struct Awaiter {
        // A constructor, not an aggregate: GCC 12 destroys a braced temporary operand of
        // co_await twice.
        explicit Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) {
            state->waiting.push_back(h);
            AsyncScheduler::Track(state.get());
        }
        T await_resume() const {
            if (state->error) std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>) return *state->value;
        }
    };
    Awaiter operator co_await() const { return Awaiter(state_); }

    /// A task that completes with this source.
    platform::Task<T> Task() const { return AwaitState(state_); }

private:
    static platform::Task<T> AwaitState(std::shared_ptr<State> state) {
        co_return co_await Awaiter(std::move(state));
    }

    bool Complete() { return state_->Complete(); }

    std::shared_ptr<State> state_;
};

}  // namespace hitch::platform
